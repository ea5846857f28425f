// Writes the game's sound clips as small mono WAV files:
//   make_sounds OUTPUT_FOLDER
// "GradeUp", "Earn", "Collect", "Click" and the looping background music "Bgm". Everything is
// synthesised here from a fixed recipe, so the files are the same on every run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<double>;

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A plucked, bell-like tone: a sine with a little of its octave and fifth, fast attack, exponential decay.
void AddTone(Samples& out, double start, double seconds, double hz, double gain, double decay, double brightness = 0.3) {
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>(seconds * RATE);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        const double attack = std::min(1.0, t / 0.005);
        // The last 20 ms fade to nothing so no tone ends in a click.
        const double release = std::min(1.0, (seconds - t) / 0.02);
        const double env = attack * release * std::exp(-t * decay);
        const double phase = 2.0 * PI * hz * t;
        const double v = std::sin(phase) + brightness * std::sin(2.0 * phase) + 0.5 * brightness * std::sin(3.0 * phase);
        out[first + i] += gain * env * v;
    }
}

void AddNoiseTick(Samples& out, double start, double seconds, double gain) {
    const auto first = static_cast<std::size_t>(start * RATE);
    const auto count = static_cast<std::size_t>(seconds * RATE);
    if (out.size() < first + count) out.resize(first + count, 0.0);
    std::uint32_t state = 12345;
    double low = 0;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double noise = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        low += 0.35 * (noise - low);
        const double t = static_cast<double>(i) / RATE;
        out[first + i] += gain * std::exp(-t * 90.0) * (noise - low);
    }
}

void Normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : samples) {
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        u16(static_cast<std::uint16_t>(s));
    }
    return static_cast<bool>(out);
}

Samples GradeUp() {
    // A rising major arpeggio ending on a held octave.
    Samples s;
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) AddTone(s, i * 0.07, i == 3 ? 0.45 : 0.2, NoteHz(notes[i]), 1.0, i == 3 ? 6.0 : 12.0, 0.45);
    Normalize(s, 0.8);
    return s;
}

Samples Earn() {
    // The two-note ding of a coin.
    Samples s;
    AddTone(s, 0.0, 0.08, NoteHz(83), 0.8, 20.0, 0.2);
    AddTone(s, 0.06, 0.22, NoteHz(88), 1.0, 14.0, 0.2);
    Normalize(s, 0.6);
    return s;
}

Samples Collect() {
    // A shower of coins: quick rising dings.
    Samples s;
    const int notes[] = {79, 83, 86, 88, 91, 95};
    for (int i = 0; i < 6; ++i) AddTone(s, i * 0.05, 0.3, NoteHz(notes[i]), 0.8, 10.0, 0.25);
    Normalize(s, 0.75);
    return s;
}

Samples Click() {
    Samples s;
    AddNoiseTick(s, 0.0, 0.04, 1.0);
    AddTone(s, 0.0, 0.04, 1800.0, 0.4, 80.0, 0.0);
    Normalize(s, 0.5);
    return s;
}

Samples Music() {
    // Four bars at 120 beats a minute (8 s), C - Am - F - G, that loop seamlessly: every note
    // dies away before the loop point.
    const double beat = 0.5;
    const double length = 16 * beat;
    Samples s(static_cast<std::size_t>(length * RATE), 0.0);
    const int roots[] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[16] = {76, 79, 76, 72, 72, 76, 74, 72, 69, 72, 77, 76, 74, 71, 74, 79};
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 4 * beat;
        for (int b = 0; b < 4; ++b) {
            AddTone(s, t0 + b * beat, beat * 0.9, NoteHz(roots[bar] - (b % 2 ? 0 : 12) + 12), 0.35, 5.0, 0.5);
            for (int n : chords[bar]) AddTone(s, t0 + b * beat + beat / 2, beat * 0.45, NoteHz(n), 0.12, 8.0, 0.2);
        }
        for (int m = 0; m < 4; ++m) AddTone(s, t0 + m * beat, beat * 0.95, NoteHz(melody[bar * 4 + m]), 0.3, 4.0, 0.35);
    }
    s.resize(static_cast<std::size_t>(length * RATE));
    Normalize(s, 0.5);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const struct {
        const char* name;
        Samples samples;
    } clips[] = {{"GradeUp", GradeUp()}, {"Earn", Earn()}, {"Collect", Collect()}, {"Click", Click()}, {"Bgm", Music()}};
    for (const auto& clip : clips) {
        const auto file = folder / (std::string(clip.name) + ".wav");
        if (!WriteWav(file, clip.samples)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s (%.2f s)\n", file.c_str(), static_cast<double>(clip.samples.size()) / RATE);
    }
    return 0;
}
