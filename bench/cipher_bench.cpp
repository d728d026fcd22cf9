// Encryption of personal codes through CriptareCNP, as the export classes call it (through
// CodeCipher, on an object created from libsorvadin.so), against the floor of the work: a
// loop that only copies the same codes into hexadecimal text. Target: at most 3x the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cipher/cipher_factory.h"

namespace {

constexpr int kCodes = 1'000'000;

const std::vector<std::string>& Codes() {
    static const std::vector<std::string> codes = [] {
        std::vector<std::string> out;
        out.reserve(kCodes);
        char text[16];
        for (int i = 0; i < kCodes; ++i) {
            // Plausible codes: sex digit, birth date, county, a serial and a check digit.
            std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%03d%d", 1 + i % 2, 50 + i % 50,
                          1 + i % 12, 1 + i % 28, 1 + i % 46, i % 1000, i % 10);
            out.emplace_back(text);
        }
        return out;
    }();
    return codes;
}

std::string HexCopy(const std::string& code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(code.size() * 2, '0');
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto b = static_cast<unsigned char>(code[i]);
        out[2 * i] = kDigits[b >> 4];
        out[2 * i + 1] = kDigits[b & 0x0F];
    }
    return out;
}

void BM_CriptareCNP(benchmark::State& state) {
    const auto& codes = Codes();
    const auto cipher = sorvadin::CreateCriptareInformatii();
    for (auto _ : state) {
        for (const auto& code : codes) {
            auto result = cipher->CriptareCNP(code);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_CriptareCNP)->Unit(benchmark::kMillisecond);

void BM_HexCopyFloor(benchmark::State& state) {
    const auto& codes = Codes();
    for (auto _ : state) {
        for (const auto& code : codes) {
            auto result = HexCopy(code);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_HexCopyFloor)->Unit(benchmark::kMillisecond);

}  // namespace
