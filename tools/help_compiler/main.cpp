// pelto-helpc: compiles a help source into the help file that the help window reads.
//
//   pelto-helpc SOURCE OUTPUT
//
// The source is UTF-8 text; every character must exist in code page 437.
//
//   .topic N[,M...] Title   starts a topic shown for the context numbers N, M... (0 to 65535).
//                           The title, when given, is the topic's first line, followed by an
//                           empty line. Context 0 is the overview and must exist.
//   a line that begins with a space (or a tab) is shown as it is, not wrapped
//   other consecutive lines form one paragraph that is wrapped to the window's width
//   an empty line ends a paragraph and is shown as an empty line
//   {Text:N}                a cross reference shown as "Text" that leads to context N; it must
//                           end on the line where it starts
//
// Empty lines directly after .topic and at the end of a topic are dropped; tabs become spaces up
// to the next multiple of 8. Errors are reported as "file:line: message" on standard error, and
// then nothing is written and the exit code is 1.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "framework/object_stream.hpp"
#include "help_source.hpp"

namespace {

bool readFile(const char* path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    contents.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const char* path, const std::string& contents) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (out.write(contents.data(), static_cast<std::streamsize>(contents.size())).flush())
            return true;
    }
    std::remove(path);  // a half-written help file must not look up to date to the build
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pelto-helpc SOURCE OUTPUT\n";
        return 2;
    }
    std::string source;
    if (!readFile(argv[1], source)) {
        std::cerr << argv[1] << ": cannot read the file\n";
        return 1;
    }
    pelto::ParsedHelpSource parsed = pelto::parseHelpSource(source, argv[1]);
    for (const std::string& error : parsed.errors) std::cerr << error << '\n';
    if (!parsed.errors.empty()) return 1;

    pelto::MemoryOStream out;
    pelto::HelpFileWriter writer(out);
    for (const pelto::SourceTopic& t : parsed.topics) writer.addTopic(t.topic, t.contexts);
    writer.finish();
    if (!out.ok() || !writeFile(argv[2], out.bytes())) {
        std::cerr << argv[2] << ": cannot write the help file\n";
        return 1;
    }
    return 0;
}
