// Runs a fuzz target without libFuzzer: every file of the folders given (seeds and the regression
// inputs of past findings) once, then random mutations of them for -seconds=N (default 3) from a
// fixed -seed=S, so a run is repeatable. A crash aborts under the sanitizers; a finished run prints
// its figures and exits 0.
//
//   fuzz_gif -seconds=3 fuzz/seeds/gif fuzz/regressions/gif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sanitizer/common_interface_defs.h>

#include "FuzzTarget.h"

namespace {

// The input being run, written out when a sanitizer ends the process (it becomes a regression).
const std::vector<uint8_t>* g_current = nullptr;
// Set in main before the first input runs, because SaveCurrentInput has no other way to learn the
// name.
std::string g_crashFile;

// Runs while the sanitizer is ending the process. It reads the input through g_current, so that
// pointer must be set before each run and the vector must stay unchanged during it.
void SaveCurrentInput() {
    if (!g_current) return;
    if (FILE* f = std::fopen(g_crashFile.c_str(), "wb")) {
        std::fwrite(g_current->data(), 1, g_current->size(), f);
        std::fclose(f);
        std::fprintf(stderr, "the input is in %s\n", g_crashFile.c_str());
    }
}

// A file that cannot be opened gives an empty vector, which then runs as an empty input.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Applies one to four random edits. All choices come from rng, so the same seed and the same pool
// in the same order give the same series of inputs; only how far the series gets depends on the
// clock.
void Mutate(std::vector<uint8_t>& b, std::mt19937_64& rng, const std::vector<std::vector<uint8_t>>& pool) {
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        // The index of an existing byte, or 0 for an empty input. Inserting and cutting are valid
        // at 0 even then, while the cases that touch b[at] check for emptiness first.
        const size_t at = b.empty() ? 0 : rng() % b.size();
        switch (rng() % 7) {
            case 0:
                if (!b.empty()) b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                if (!b.empty()) b[at] = static_cast<uint8_t>(rng());
                break;
            case 2:
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng()));
                break;
            case 3:
                if (!b.empty()) b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 4:
                b.resize(at);  // cut short
                break;
            case 5: {  // an interesting value over four bytes
                static const uint32_t values[] = {0,      1,          0x7F,        0x80,       0xFF,
                                                  0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
                const uint32_t v = values[rng() % std::size(values)];
                // Low byte first, stopping at the end of the input: 0x80000000 is written as 00 00
                // 00 80, and with two bytes left only 00 00 goes in.
                for (size_t i = 0; i < 4 && at + i < b.size(); ++i)
                    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
                break;
            }
            default:  // a piece of another input spliced in
                if (!pool.empty()) {
                    const auto& other = pool[rng() % pool.size()];
                    if (!other.empty()) {
                        const size_t from = rng() % other.size();
                        // Between 1 and 64 bytes, cut to what the other input still has: from
                        // place 7 of a 10-byte input at most 3 are taken.
                        const size_t n = std::min<size_t>(other.size() - from, 1 + rng() % 64);
                        // The source must not be b itself, as a vector cannot insert a range of
                        // its own elements. Main keeps to this by mutating a copy of a pool entry.
                        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                                 other.begin() + static_cast<std::ptrdiff_t>(from),
                                 other.begin() + static_cast<std::ptrdiff_t>(from + n));
                    }
                }
                break;
        }
    }
    // Repeated splicing cannot grow an input beyond 1 MiB. Seeds run unchanged first and are not
    // cut there.
    if (b.size() > (1u << 20)) b.resize(1u << 20);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    uint64_t seed = 1;
    std::vector<std::vector<uint8_t>> pool;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("-seconds=", 0) == 0) {
            // Text that is not a number gives 0, and then only the seeds are run.
            seconds = std::atof(arg.c_str() + 9);
        } else if (arg.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
        } else if (std::filesystem::is_directory(arg)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(arg))
                if (e.is_regular_file()) pool.push_back(ReadAll(e.path()));
        } else if (std::filesystem::is_regular_file(arg)) {
            pool.push_back(ReadAll(arg));
        } else {
            std::fprintf(stderr, "%s: no such input or option '%s'\n", argv[0], arg.c_str());
            return 2;
        }
    }
    // A program called fuzz_gif writes crash-fuzz_gif into the working folder.
    g_crashFile = "crash-" + std::filesystem::path(argv[0]).filename().string();
#if defined(__SANITIZE_ADDRESS__)
    // The function comes with the sanitizer runtime, so a build without it must not refer to it.
    __sanitizer_set_death_callback(&SaveCurrentInput);
#endif
    // The pool is complete by now; adding to it later could move the vectors that g_current points
    // at.
    for (const auto& input : pool) {
        g_current = &input;
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::mt19937_64 rng(seed);
    uint64_t runs = pool.size();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<uint8_t> input;
    // The clock is read only between inputs, so the run lasts until the input in progress has
    // finished.
    while (std::chrono::steady_clock::now() < end) {
        // Without seeds each round starts from an empty input, which the inserting edits can still
        // fill.
        input = pool.empty() ? std::vector<uint8_t>{} : pool[rng() % pool.size()];
        Mutate(input, rng, pool);
        g_current = &input;
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++runs;
    }
    std::printf("%s: %llu inputs (%zu seeds) in %.1f s, no finding\n", argv[0],
                static_cast<unsigned long long>(runs), pool.size(), seconds);
    return 0;
}
