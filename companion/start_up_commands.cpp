// The activation companion, started each time the desktop becomes the focused window, the first
// time while the desktop comes up: it opens nothing, and runs the user's own start-up commands,
// inicio.sh beside it, in its place when there is one. Kept to the C library so that starting it
// costs the shell's start next to nothing; it links the display library only so that the shell
// counts it as windowed and gives it no terminal.
#include <climits>
#include <cstring>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The shell starts it by its full path, which says where it lies.
    if (argc < 1 || argv[0][0] != '/') return 1;
    static const char commands[] = "inicio.sh";
    const size_t folder = size_t(std::strrchr(argv[0], '/') - argv[0]) + 1;
    char path[PATH_MAX];
    if (folder + sizeof commands > sizeof path) return 1;
    std::memcpy(path, argv[0], folder);
    std::memcpy(path + folder, commands, sizeof commands);
    if (access(path, F_OK) != 0) return 0;
    char* const arguments[] = {path, nullptr};
    execv(path, arguments);
    return 1;
}
