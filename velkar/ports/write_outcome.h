// How a write job ended, as a value for the code that decides on it; the status lines say the
// same to people and are never read back.
#pragma once

enum class WriteOutcome { Completed, OpenFailed, WriteFailed, Refused };
