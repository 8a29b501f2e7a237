// GCommandLine.h -- how every program here reads its command line: getopt_long, --help, checked whole numbers, status 2 on a usage error.
#ifndef WENDRAKE_SUPPORT_GCOMMANDLINE_H
#define WENDRAKE_SUPPORT_GCOMMANDLINE_H

#include <string>
#include <vector>

// Declare the options, then Parse:
//
//   GCommandLine Line("wendrake-render", Help);   // Help: the whole --help text
//   Line.Text("output", 'o', &Image);             // -o FILE, --output FILE, --output=FILE
//   Line.Flag("blocking", 0, &Blocking);          // --blocking
//   Line.Number("seed", 0, 0, LLONG_MAX, &Seed);  // --seed N, refused unless a whole number in range
//   std::vector<std::string> Operands;
//   if (!Line.Parse(argc, argv, 0, 1, Operands)) return Line.ExitCode();
//
// -h and --help print the help text on stdout, --version prints "PROGRAM
// VERSION" (both status 0). Anything Parse refuses (an unknown option, a
// missing value, "--seed abc", too few or too many operands) prints
// "PROGRAM: what is wrong", the help text's usage line (its first line and
// the indented lines that carry it on) and "try 'PROGRAM --help' for more"
// on stderr (status 2). Options and
// operands may come in any order; "--" ends the options. The `value` pointers
// must outlive Parse.
class GCommandLine {
public:
    GCommandLine(std::string program, std::string help);

    // A letter of 0 gives the option no short form.
    void Flag(const char* name, char letter, bool* value);
    void Text(const char* name, char letter, std::string* value);
    void Number(const char* name, char letter, long long min, long long max, long long* value);

    // False when the program should stop now, with ExitCode() as its exit status.
    bool Parse(int argc, char** argv, int minOperands, int maxOperands, std::vector<std::string>& operands);
    int ExitCode() const { return ExitStatus; }

    // The same reading without printing anything, for a program that says it
    // its own way: what the command line asks for (for Refused, Problem()
    // says why; the values read before the refusal stay set).
    enum Request { Go,
                   ShowHelp,
                   ShowVersion,
                   Refused };
    Request Read(int argc, char** argv, int minOperands, int maxOperands, std::vector<std::string>& operands);
    // The same on the words after the program's name (a launcher's own
    // Main, given them as strings).
    Request Read(const std::vector<std::string>& args, int minOperands, int maxOperands, std::vector<std::string>& operands);
    const std::string& Problem() const { return Why; }

    // The program's own command line in UTF-8, as every path inside is: on
    // Windows, whose argv is in the ANSI code page (a name outside it would
    // come as question marks), argc and argv are replaced with the wide
    // command line's words in UTF-8, and the console, where there is one,
    // shows UTF-8 until the program ends. Elsewhere nothing changes. Call
    // first thing in main.
    static void UseUtf8(int& argc, char**& argv);

    // For a usage error found after Parse: prints it as Parse would; returns 2.
    int UsageError(const std::string& what) const;
    // What a usage error prints, for a program that prints it its own way.
    static std::string UsageErrorText(const std::string& program, const std::string& help, const std::string& what);
    // The usage line of a help text: its first line and the indented ones after it.
    static std::string UsageOf(const std::string& help);

    // A whole decimal number (a sign allowed, nothing else around it) from
    // `min` to `max`; false, *value untouched, for anything else.
    static bool ParseNumber(const char* text, long long min, long long max, long long* value);

private:
    struct Option {
        std::string Name;
        char Letter;
        bool* FlagValue;
        std::string* TextValue;
        long long* NumberValue;
        long long Min, Max;
    };
    Request Refuse(const std::string& what);

    std::string Program;
    std::string Help;
    std::vector<Option> Options;
    int ExitStatus = 0;
    std::string Why;  ///< what Read refused
};

#endif
