// Where there is no libFuzzer (GCC builds): a seeded loop that feeds the
// unpacker's fuzz target archives crafted entry by entry (names, kinds,
// sizes, counts and ratios at and past the limits) and damaged copies of
// the seeds and of those, under the address and undefined-behaviour
// sanitizers.
//   zip_unpack_fuzz [-runs=N] [-seed=S] SEED_FOLDER...
#include "ZipUnpackFuzz.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Random = std::mt19937;

quint32 below(Random& random, quint32 bound)
{
    return static_cast<quint32>(random() % bound);
}

// Lengths around the target's limits (a name of 300 bytes, a part of 100)
// and around those of buffers and of the format.
QByteArray longName(Random& random)
{
    static const int lengths[] = {99, 100, 101, 299, 300, 301, 4095, 4096, 4097, 5000, 65535};
    QByteArray name(lengths[below(random, std::size(lengths))], 'n');
    for (int slashes = static_cast<int>(below(random, 4)); slashes > 0; --slashes)
        name[below(random, static_cast<quint32>(name.size()))] = '/';
    return name;
}

// A sound archive's names and kinds all pass, so its sizes, counts and
// ratios are what decides.
QByteArray entryName(Random& random, bool sound)
{
    static const char* const soundNames[] = {
        "Project.cbin",  "Settings.cbin",  "QuickLook/Preview.jpg", "Bases/Plan.cbin", "Bases/Plan 1.cbin",
        "Other/",        "Other/note.txt", "Attachments/a/b/c.txt", "Other//twice",    "\xc3\xa9t\xc3\xa9",
        "Other/.hidden",
    };
    static const char* const otherNames[] = {
        "Other",
        "../escaped",
        "Other/../../escaped",
        "/tmp/escaped",
        "C:/escaped",
        "Other\\escaped",
        "control\x01name",
        "",
        ".",
        "./",
        "..",
        "\xff\xfe not utf-8",
    };
    if (sound)
        return soundNames[below(random, std::size(soundNames))];
    switch (below(random, 3)) {
    case 0:
        return longName(random);
    case 1:
        return otherNames[below(random, std::size(otherNames))];
    default:
        return soundNames[below(random, std::size(soundNames))];
    }
}

// Zeros pack far beyond any plan; random bytes not at all.
QByteArray entryContents(Random& random)
{
    switch (below(random, 4)) {
    case 0:
        return {};
    case 1:
        return QByteArray(static_cast<qsizetype>(below(random, 300'000)), '\0');
    case 2: {
        QByteArray bytes(static_cast<qsizetype>(below(random, 6'000)), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = static_cast<char>(random());
        return bytes;
    }
    default:
        return QByteArray("bplist00").repeated(1 + static_cast<qsizetype>(below(random, 200)));
    }
}

unsigned long unixMode(Random& random, bool sound)
{
    static const unsigned long modes[] = {0100644, 040755, 0, 0120777, 010644, 0140644};
    return modes[below(random, sound ? 3 : std::size(modes))];
}

// An archive written entry by entry, as a crafted one would be.
QByteArray craftedArchive(Random& random, const QString& path)
{
    QFile::remove(path);
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return {};
    const bool sound = below(random, 2) == 0;
    const int count = static_cast<int>(below(random, 30));
    for (int i = 0; i < count; ++i) {
        zip_fileinfo info{};
        info.tmz_date = {below(random, 60),     below(random, 60), below(random, 24),
                         1 + below(random, 31), below(random, 12), 1980 + below(random, 100)};
        info.external_fa = unixMode(random, sound) << 16;
        const QByteArray name = entryName(random, sound);
        const QByteArray contents = entryContents(random);
        const int level = below(random, 3) == 0 ? 0 : 9;
        if (zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    level ? Z_DEFLATED : 0, level, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, 3 << 8, 1 << 11, static_cast<int>(below(random, 2)))
            != ZIP_OK)
            continue;
        if (!contents.isEmpty())
            zipWriteInFileInZip(zip, contents.constData(), static_cast<unsigned>(contents.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Damage as a disk or a hand would do it, and headers set to extremes: the
// name lengths, sizes, counts and offsets that zip headers hold in 16 and
// 32 bits.
void damage(QByteArray& data, Random& random)
{
    const int changes = 1 + static_cast<int>(below(random, 6));
    for (int i = 0; i < changes && !data.isEmpty(); ++i) {
        const qsizetype at = below(random, static_cast<quint32>(data.size()));
        switch (below(random, 6)) {
        case 0:
            data[at] = static_cast<char>(data[at] ^ (1 << below(random, 8)));
            break;
        case 1:
            data[at] = static_cast<char>(random());
            break;
        case 2:
            data.truncate(at);
            break;
        case 3:
            data.insert(at, static_cast<char>(random()));
            break;
        case 4:
            data.remove(at, below(random, 64));
            break;
        default: {
            static const quint32 extremes[] = {0, 1, 0x7fff, 0xffff, 0x10000, 0x7fffffff, 0xffffffff};
            const quint32 value = below(random, 2) ? extremes[below(random, std::size(extremes))] : random();
            const int width = below(random, 2) ? 2 : 4;
            const qsizetype signature = data.indexOf("PK", at);
            const qsizetype field = (signature >= 0 ? signature : at) + 4 + 2 * below(random, 20);
            for (int b = 0; b < width && field + b < data.size(); ++b)
                data[field + b] = static_cast<char>((value >> (8 * b)) & 0xff);
            break;
        }
        }
    }
}

void run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 2000;
    unsigned seed = 1;
    std::vector<QByteArray> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-runs=", 6) == 0) {
            runs = std::strtol(argv[i] + 6, nullptr, 10);
            continue;
        }
        if (std::strncmp(argv[i], "-seed=", 6) == 0) {
            seed = static_cast<unsigned>(std::strtoul(argv[i] + 6, nullptr, 10));
            continue;
        }
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        for (const QString& name : folder.entryList({QStringLiteral("*.cvpz")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                seeds.push_back(file.readAll());
        }
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "No seed archives (*.cvpz) in the folders given.\n");
        return 2;
    }
    QTemporaryDir scratch;
    const QString crafted = scratch.filePath(QStringLiteral("crafted.cvpz"));
    Random random(seed);
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray& input : seeds)
        run(input);
    for (long round = 0; round < runs; ++round) {
        QByteArray input;
        switch (below(random, 3)) {
        case 0:
            input = seeds[below(random, static_cast<quint32>(seeds.size()))];
            damage(input, random);
            break;
        case 1:
            input = craftedArchive(random, crafted);
            break;
        default:
            input = craftedArchive(random, crafted);
            damage(input, random);
            break;
        }
        run(input);
    }
    const ZipUnpackFuzzTally& tally = zipUnpackFuzzTally();
    long refused = 0;
    for (const auto& [kind, count] : tally.refusals)
        refused += count;
    std::printf("%ld runs (and %zu seeds) in %lld ms, seed %u: no fault found; %ld unpacked, %ld refused:\n", runs,
                seeds.size(), static_cast<long long>(timer.elapsed()), seed, tally.unpacked, refused);
    for (const auto& [kind, count] : tally.refusals)
        std::printf("  %6ld %s\n", count, qUtf8Printable(kind));
    // Both ways out are taken, or the inputs never reached the unpacking.
    return tally.unpacked > 0 && refused > 0 ? 0 : 1;
}
