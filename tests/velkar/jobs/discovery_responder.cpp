// Stands in for printers answering the network search, inside its own network namespace.
// usage: discovery_responder LOGFILE READYFILE STEP...
//   STEP is SOURCE_IP=KIND with KIND one of name:TEXT (a valid reply carrying TEXT),
//   long (148 bytes, reply magic), asked (147 bytes, request magic), short (20 bytes).
// Every request is appended to LOGFILE as "<sender ip> <sender port> <hex bytes>" and
// answered with the steps in order; the process runs until it is killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int BoundSocket(const char* address) {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(3289);
    inet_pton(AF_INET, address, &a.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::perror(address);
    return fd;
}

std::vector<uint8_t> Datagram(const std::string& kind) {
    const uint8_t reply[6] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x71};
    const uint8_t request[6] = {0x45, 0x50, 0x53, 0x4F, 0x4E, 0x51};
    std::vector<uint8_t> d(kind == "long" ? 148 : kind == "short" ? 20 : 147, 0);
    std::memcpy(d.data(), kind == "asked" ? request : reply, 6);
    if (kind.rfind("name:", 0) == 0) std::memcpy(d.data() + 19, kind.data() + 5, kind.size() - 5);
    for (size_t i = 6; i < 19; ++i) d[i] = static_cast<uint8_t>(i);
    return d;
}

void LogRequest(const char* path, const sockaddr_in& from, const uint8_t* bytes, ssize_t n) {
    FILE* f = std::fopen(path, "a");
    char address[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, address, sizeof address);
    std::fprintf(f, "%s %u ", address, ntohs(from.sin_port));
    for (ssize_t i = 0; i < n; ++i) std::fprintf(f, "%02x", bytes[i]);
    std::fprintf(f, "\n");
    std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    int listener = BoundSocket("0.0.0.0");
    std::vector<std::pair<int, std::vector<uint8_t>>> steps;
    for (int i = 3; i < argc; ++i) {
        std::string step = argv[i];
        size_t eq = step.find('=');
        steps.emplace_back(BoundSocket(step.substr(0, eq).c_str()), Datagram(step.substr(eq + 1)));
    }
    std::fclose(std::fopen(argv[2], "w"));
    for (;;) {
        uint8_t buffer[2048];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        ssize_t n =
            recvfrom(listener, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) return 1;
        LogRequest(argv[1], from, buffer, n);
        for (const auto& [fd, bytes] : steps) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&from),
                   sizeof from);
        }
    }
}
