// Runs a fuzz target on the files named on the command line, or on every file of the
// directories named there: the seed corpus as a plain test, with any compiler.

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int replay_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int a = 1; a < argc; ++a) {
        struct stat st;
        if (stat(argv[a], &st) != 0) {
            std::fprintf(stderr, "cannot read %s\n", argv[a]);
            return 1;
        }
        if (!S_ISDIR(st.st_mode)) {
            replayed += replay_file(argv[a]);
            continue;
        }
        DIR* dir = opendir(argv[a]);
        while (dirent* e = dir ? readdir(dir) : nullptr)
            if (e->d_name[0] != '.') replayed += replay_file(std::string(argv[a]) + "/" + e->d_name);
        if (dir) closedir(dir);
    }
    std::printf("replayed %d inputs\n", replayed);
    return replayed > 0 ? 0 : 1;
}
