// Job control as the shell expects: ZORIX touches its terminal only while its process group
// is the terminal's foreground one.
#pragma once

namespace zorix {

// Whether the process group is in the terminal's foreground; also where the terminal has no
// job control (it is no controlling terminal).
bool in_foreground();

// Started or continued in the background (`zorix &`, `bg`): stops, as a program that touches
// the terminal from there is stopped, until the shell brings it to the foreground. A
// terminating signal meanwhile ends the program (ProgramEnd) with the terminal untouched.
// Returns at once in the foreground, and where nothing stops the process group (SIGTTOU
// ignored, or a group that no shell controls any more).
void wait_for_foreground();

} // namespace zorix
