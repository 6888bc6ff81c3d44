// Stand-in for macOS's stat: answers 'stat -f "%Su:%Sg %Sp" <path>'. Ownership granted
// through the osascript stand-in is read from the state; other files from the disk.
#include "macos_standins/standin_state.h"

#include <sys/stat.h>

#include <grp.h>
#include <pwd.h>

namespace {
using standin::Arguments;
using standin::Json;

// Prints the owner, group and permissions of one path, either from the text recorded in the
// state's files object or from the disk. The permission text has ten characters, the file type and
// then three groups of read, write and execute: a regular file with mode 04755 gives "-rwsr-xr-x".
std::string permissionText(mode_t mode)
{
    std::string text = S_ISDIR(mode) ? "d" : S_ISLNK(mode) ? "l" : "-";
    const auto bit = [&](mode_t flag, char set) { text += (mode & flag) ? set : '-'; };
    const auto execute = [&](mode_t flag, mode_t special, char withExec, char withoutExec) {
        if (mode & special)
            text += (mode & flag) ? withExec : withoutExec;
        else
            text += (mode & flag) ? 'x' : '-';
    };
    bit(S_IRUSR, 'r');
    bit(S_IWUSR, 'w');
    execute(S_IXUSR, S_ISUID, 's', 'S');
    bit(S_IRGRP, 'r');
    bit(S_IWGRP, 'w');
    execute(S_IXGRP, S_ISGID, 's', 'S');
    bit(S_IROTH, 'r');
    bit(S_IWOTH, 'w');
    execute(S_IXOTH, S_ISVTX, 't', 'T');
    return text;
}

int statTool(Json &state, const Arguments &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.size() != 3 || arguments[0] != "-f" || arguments[1] != "%Su:%Sg %Sp") {
        err << "usage: stat [-FLnq] [-f format | -l | -r | -s | -x] [-t timefmt] [file ...]\n";
        return 1;
    }
    const std::string &path = arguments[2];
    struct stat info {};
    // The path must exist on disk even when the state has an entry for it. lstat describes a
    // symbolic link itself, not its target.
    if (::lstat(path.c_str(), &info) != 0) {
        err << "stat: " << path << ": stat: No such file or directory\n";
        return 1;
    }
    // The key is the path exactly as typed, so another spelling of the same file falls through to
    // the disk.
    if (const auto &files = state["files"]; files.contains(path)) {
        out << files[path].get<std::string>() << "\n";
        return 0;
    }
    const passwd *user = ::getpwuid(info.st_uid);
    const group *owners = ::getgrgid(info.st_gid);
    // An id without a known name is printed as its number.
    out << (user ? user->pw_name : std::to_string(info.st_uid)) << ":"
        << (owners ? owners->gr_name : std::to_string(info.st_gid)) << " "
        << permissionText(info.st_mode) << "\n";
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    return standin::run("stat", argc, argv, statTool);
}
