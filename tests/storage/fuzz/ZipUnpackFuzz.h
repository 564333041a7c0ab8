#pragma once

#include <QString>

#include <map>

// What the fuzz target's runs came to, for a driver's summary: archives
// unpacked as new packages, and the refusals by what they said.
struct ZipUnpackFuzzTally {
    long unpacked = 0;
    std::map<QString, long> refusals;
};

ZipUnpackFuzzTally& zipUnpackFuzzTally();
