// The taskbar operation from the command line, one process running its arguments in order:
// for example "taskbar_switch hide hide show".
#include "platform/system/taskbar.h"

#include <string_view>

int main(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view verb = argv[i];
        if (verb == "hide")
            hideTaskbar();
        else if (verb == "show")
            showTaskbar();
        else
            return 2;
    }
    return 0;
}
