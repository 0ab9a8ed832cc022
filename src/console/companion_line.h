#pragma once

#include "launch/process_start.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The command line that gives the launcher exactly `arguments` when it splits
// it as Windows does (CommandLineToArgvW): the program in plain quotes, since
// the program's name is read up to the next quote with no backslash rules,
// then each argument quoted for the split of the rest.
inline std::wstring companionCommandLine(std::wstring_view program,
                                         const std::vector<std::wstring>& arguments) {
    std::wstring line = L"\"" + std::wstring(program) + L"\"";
    for (const std::wstring& argument : arguments)
        line += L" " + quoteArgument<wchar_t>(argument);
    return line;
}

// The program beside this one with the same name, ending in .exe instead.
inline std::wstring windowProgramBeside(std::wstring_view self) {
    const auto folder = self.find_last_of(L"\\/");
    const auto dot = self.rfind(L'.');
    const auto stem =
        dot != std::wstring_view::npos && (folder == std::wstring_view::npos || dot > folder)
            ? self.substr(0, dot)
            : self;
    return std::wstring(stem) + L".exe";
}

} // namespace morvane
