// Child process for the command-runner test: "args" prints each argument on its own
// line, "env NAME" prints a variable, "exit N" ends with code N after writing to both
// streams, "hang" waits until it is killed, "crash" kills itself.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    const char *mode = argv[1];
    if (std::strcmp(mode, "args") == 0) {
        for (int i = 2; i < argc; ++i)
            std::cout << "[" << argv[i] << "]\n";
        return 0;
    }
    if (std::strcmp(mode, "env") == 0 && argc == 3) {
        const char *value = std::getenv(argv[2]);
        std::cout << (value ? value : "(unset)") << "\n";
        return 0;
    }
    if (std::strcmp(mode, "exit") == 0 && argc == 3) {
        std::cout << "out\n";
        std::cerr << "err\n";
        return std::atoi(argv[2]);
    }
    if (std::strcmp(mode, "hang") == 0) {
        for (;;)
            ::pause();
    }
    if (std::strcmp(mode, "crash") == 0) {
        std::raise(SIGKILL);
    }
    return 64;
}
