// Probe for the single-instance test: takes the lock as the application does at start
// (a second instance ends here with code 0), then reports "locked" and holds the lock
// until its standard input closes.
#include "common/platform/single_instance_lock.h"

#include <cstdio>
#include <iostream>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 64;
    SingleInstanceLock::acquireOrExit(QString::fromLocal8Bit(argv[1]));
    std::cout << "locked" << std::endl;
    while (std::getchar() != EOF) {
    }
    return 0;
}
