#pragma once

namespace brenvola {

// Runs the application's event loop until the end of the program is
// requested. A close request made before the loop runs is kept here, since
// the toolkit forgets a quit asked before its loop starts.
void ShellRunEventLoop();

} // namespace brenvola
