// A test with its own socat pty pair in a fresh temporary directory: the serial tests' cable.
#pragma once
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pty_pair_posix.h"

class PtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("velkar-pty-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        ASSERT_TRUE(pty_.Start(dir_)) << "socat is needed for the serial tests";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    PtyPair pty_;
};
