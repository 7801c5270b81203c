// Why the last port operation of this thread failed, kept for front ends that explain a
// failure beside its status line (the status texts themselves stay as they are).
#pragma once

// Stall: a write moved no byte within the front end's time limit (PortLimits::stallMs).
enum class PortStep { None, Resolve, Connect, Open, Write, Stall };

struct PortFailure {
    PortStep step = PortStep::None;
    int error = 0;  // the system's error code (errno, GetLastError, WSAGetLastError); 0 if none
};

void NotePortFailure(PortStep step, int error);
// The failure noted last on this thread; taking it clears it.
PortFailure TakePortFailure();
