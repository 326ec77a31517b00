// Test helper: writes its arguments after the first, each followed by a NUL byte, into
// the file named by its first argument (through a temporary name, so a reader never
// sees half of it).
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string target = argv[1];
    const std::string temp = target + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return 1;
    for (int i = 2; i < argc; ++i)
        std::fwrite(argv[i], 1, std::string(argv[i]).size() + 1, f);
    std::fclose(f);
    return std::rename(temp.c_str(), target.c_str()) == 0 ? 0 : 1;
}
