// Sockets that behave alike on Linux and the BSDs (macOS): closed on exec, and a send to a
// peer that has gone returns EPIPE instead of raising SIGPIPE.
#pragma once
#include <sys/socket.h>

#if defined(MSG_NOSIGNAL)
inline constexpr int kSendWithoutSignal = MSG_NOSIGNAL;
#else
inline constexpr int kSendWithoutSignal = 0;  // SO_NOSIGPIPE, set by OpenSocket, does it
#endif

// socket(2) with those two properties; -1 with errno set on failure.
int OpenSocket(int domain, int type, int protocol);
