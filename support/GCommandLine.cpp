// GCommandLine.cpp -- getopt_long under the one set of conventions.
#include "support/GCommandLine.h"

#include "support/WendrakeVersion.h"

#include <getopt.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <vector>

#include "platform/GFile.h"
#endif

GCommandLine::GCommandLine(std::string program, std::string help) : Program(std::move(program)), Help(std::move(help)) {}

// Flag, Text and Number each fill one of the three pointers and leave the others null; Read tells
// the kind of an option by which one is set.
void GCommandLine::Flag(const char* name, char letter, bool* value) {
    Options.push_back({name, letter, value, nullptr, nullptr, 0, 0});
}

void GCommandLine::Text(const char* name, char letter, std::string* value) {
    Options.push_back({name, letter, nullptr, value, nullptr, 0, 0});
}

void GCommandLine::Number(const char* name, char letter, long long min, long long max, long long* value) {
    Options.push_back({name, letter, nullptr, nullptr, value, min, max});
}

bool GCommandLine::ParseNumber(const char* text, long long min, long long max, long long* value) {
    // strtoll would skip leading white space, so it is refused beforehand.
    if (text == nullptr || *text == '\0' || std::isspace(static_cast<unsigned char>(*text))) return false;
    char* End = nullptr;
    errno = 0;
    const long long V = std::strtoll(text, &End, 10);
    // strtoll reports a number too large for long long through errno, which is why errno is
    // cleared first. End stops at the first character that is no part of the number: "12x" leaves
    // it at the x and is refused.
    if (errno != 0 || *End != '\0' || V < min || V > max) return false;
    *value = V;
    return true;
}

std::string GCommandLine::UsageOf(const std::string& help) {
    // The first line, and the lines that carry it on (indented), up to the
    // text that says what the program does.
    std::string Usage;
    size_t At = 0;
    // The first line is taken whatever it starts with, later ones only while they begin with a
    // space; a blank line ends the usage too, as it begins with a newline.
    while (At < help.size() && (At == 0 || help[At] == ' ')) {
        const size_t End = help.find('\n', At);
        Usage += help.substr(At, End == std::string::npos ? std::string::npos : End + 1 - At);
        if (End == std::string::npos) break;
        At = End + 1;
    }
    // UsageErrorText puts its "try" line straight after this, so a help text without a final
    // newline gets one.
    if (!Usage.empty() && Usage.back() != '\n') Usage += '\n';
    return Usage;
}

std::string GCommandLine::UsageErrorText(const std::string& program, const std::string& help, const std::string& what) {
    return program + ": " + what + "\n" + UsageOf(help) + "try '" + program + " --help' for more\n";
}
#ifdef _WIN32

namespace {

UINT ConsoleCodePage = 0;  // the console's output code page before UseUtf8; 0: not changed

// Run by atexit, so the console gets its code page back when main returns or exit is called.
void RestoreConsole() {
    if (ConsoleCodePage != 0) SetConsoleOutputCP(ConsoleCodePage);
}

}  // namespace

void GCommandLine::UseUtf8(int& argc, char**& argv) {
    // Static, because argv points into these strings after the call has returned.
    static std::vector<std::string> Words;
    static std::vector<char*> Pointers;
    int Count = 0;
    wchar_t** Wide = CommandLineToArgvW(GetCommandLineW(), &Count);
    if (Wide != nullptr) {
        Words.clear();
        for (int I = 0; I < Count; I++) Words.push_back(GFile::Narrow(Wide[I]));
        LocalFree(Wide);
        Pointers.clear();
        // Taken only once Words is complete: adding a word can move the strings and leave earlier
        // pointers dangling.
        for (std::string& W : Words) Pointers.push_back(&W[0]);
        Pointers.push_back(nullptr);
        argc = Count;
        argv = Pointers.data();
    }
    const UINT Before = GetConsoleOutputCP();
    // A code page of 0 means there is no console to change. The old value is kept, and the
    // restoring registered, only when the switch worked.
    if (Before != 0 && Before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        ConsoleCodePage = Before;
        std::atexit(RestoreConsole);
    }
}

#else

void GCommandLine::UseUtf8(int&, char**&) {}

#endif

int GCommandLine::UsageError(const std::string& what) const {
    std::fputs(UsageErrorText(Program, Help, what).c_str(), stderr);
    return 2;
}

GCommandLine::Request GCommandLine::Refuse(const std::string& what) {
    Why = what;
    return Refused;
}

// Only Go returns true. Help and version leave the switch for the status 0 below, while a refusal
// is printed on stderr and gives status 2.
bool GCommandLine::Parse(int argc, char** argv, int minOperands, int maxOperands, std::vector<std::string>& operands) {
    switch (Read(argc, argv, minOperands, maxOperands, operands)) {
    case Go: ExitStatus = 0; return true;
    case ShowHelp: std::fputs(Help.c_str(), stdout); break;
    case ShowVersion: std::printf("%s %s\n", Program.c_str(), WendrakeVersion); break;
    case Refused: ExitStatus = UsageError(Why); return false;
    }
    ExitStatus = 0;
    return false;
}

GCommandLine::Request GCommandLine::Read(const std::vector<std::string>& args, int minOperands, int maxOperands,
                                         std::vector<std::string>& operands) {
    std::vector<std::string> Words = args;
    // getopt_long takes the first word for the program's name and starts at the second, so a name
    // must stand before the arguments.
    Words.insert(Words.begin(), Program);
    std::vector<char*> Argv;
    for (std::string& W : Words) Argv.push_back(&W[0]);
    Argv.push_back(nullptr);
    return Read(static_cast<int>(Words.size()), Argv.data(), minOperands, maxOperands, operands);
}

GCommandLine::Request GCommandLine::Read(int argc, char** argv, int minOperands, int maxOperands,
                                         std::vector<std::string>& operands) {
    // Built-in options come first, then the program's, each with its index
    // in `Options` as getopt_long's value (offset past any letter).
    constexpr int HelpId = 256;
    constexpr int VersionId = 257;
    // An option's id is this plus its index in Options: the third one declared gets 260, and 260 -
    // FirstId leads back to index 2.
    constexpr int FirstId = 258;
    std::vector<option> Long;
    std::string Short = ":h";  // ':' first: a missing value is told apart from an unknown option
    Long.push_back({"help", no_argument, nullptr, HelpId});
    Long.push_back({"version", no_argument, nullptr, VersionId});
    for (size_t I = 0; I < Options.size(); I++) {
        const bool TakesValue = Options[I].FlagValue == nullptr;
        // getopt_long gets a pointer into the option's own Name, which holds because Options does
        // not change during Read.
        Long.push_back({Options[I].Name.c_str(), TakesValue ? required_argument : no_argument, nullptr,
                        FirstId + static_cast<int>(I)});
        // A colon after a letter tells getopt_long that it takes a value: a text option 'o' adds
        // "o:", a flag 'b' just "b".
        if (Options[I].Letter != 0) Short += std::string(1, Options[I].Letter) + (TakesValue ? ":" : "");
    }
    Long.push_back({nullptr, 0, nullptr, 0});

    opterr = 0;  // the messages are ours
    optind = 0;  // start afresh, also when called again
    for (;;) {
        const int Got = getopt_long(argc, argv, Short.c_str(), Long.data(), nullptr);
        if (Got == -1) break;
        // What the user wrote: the argument getopt_long just took.
        const std::string Written = optind > 0 && optind <= argc ? argv[optind - 1] : "";
        // Returns at once, so nothing after --help is looked at and operands are not counted; a
        // bad option before it is still refused first.
        if (Got == 'h' || Got == HelpId) return ShowHelp;
        if (Got == VersionId) return ShowVersion;
        // optopt: the letter of a short option, the id of a long one, 0 for an unknown long one.
        const bool Letter = optopt > 0 && optopt < HelpId;
        // A known long option that was given a value it does not take, as in --blocking=1, also
        // comes back as '?', but with its own id in optopt.
        if (Got == '?' && optopt >= FirstId) {
            return Refuse("option --" + Options[static_cast<size_t>(optopt - FirstId)].Name + " takes no value");
        }
        if (Got == '?') return Refuse("unknown option " + (Letter ? std::string("-") + static_cast<char>(optopt) : Written));
        if (Got == ':') {
            // The option is named as the user knows it: -o for a letter, --output for a long one,
            // even if it was typed shortened.
            const std::string Name = Letter ? std::string("-") + static_cast<char>(optopt)
                                            : (optopt >= FirstId ? "--" + Options[static_cast<size_t>(optopt - FirstId)].Name : Written);
            return Refuse("option " + Name + " needs a value");
        }
        const Option* O = nullptr;
        for (size_t I = 0; I < Options.size(); I++) {
            // The long form returns the option's id and the short form its letter, so both lead to
            // the same entry.
            if (Got == FirstId + static_cast<int>(I) || (Options[I].Letter != 0 && Got == Options[I].Letter)) O = &Options[I];
        }
        if (O == nullptr) return Refuse("unknown option " + Written);
        if (O->FlagValue != nullptr) {
            *O->FlagValue = true;
        } else if (O->TextValue != nullptr) {
            *O->TextValue = optarg;
        } else if (!ParseNumber(optarg, O->Min, O->Max, O->NumberValue)) {
            return Refuse("--" + O->Name + " takes a whole number from " + std::to_string(O->Min) + " to " +
                          std::to_string(O->Max) + ", not \"" + optarg + "\"");
        }
    }
    // getopt_long moves operands behind the options as it goes, so what is left from optind on is
    // operands only. They are copied as strings and do not depend on argv afterwards.
    operands.assign(argv + optind, argv + argc);
    if (static_cast<int>(operands.size()) < minOperands) return Refuse("missing operand");
    if (static_cast<int>(operands.size()) > maxOperands) {
        return Refuse("too many operands (at most " + std::to_string(maxOperands) + ")");
    }
    return Go;
}
