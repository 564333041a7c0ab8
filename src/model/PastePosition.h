#pragma once

// Where a paste or a drop puts the items: before the anchor, after it,
// inside it (as its children), or after it with no row clicked (anchor -1:
// the end). The numbers are the ones the paste commands post on the bus;
// other numbers can arrive from there and place nothing.
enum class PastePosition : unsigned { Before = 0, After = 1, Inside = 2, AfterNoRow = 3 };

constexpr unsigned storedPastePosition(PastePosition position) { return static_cast<unsigned>(position); }
constexpr PastePosition pastePositionFromStored(unsigned stored) { return static_cast<PastePosition>(stored); }
constexpr bool isKnownPastePosition(PastePosition position) { return position <= PastePosition::AfterNoRow; }
