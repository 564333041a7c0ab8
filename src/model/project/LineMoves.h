#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class EffortLine;

// Working-time moves and counts by duration read straight off the records
// of one effort line that the engine holds ready (CVTimeLines::readyLine),
// for the questions the engine would answer by reading that line alone:
// dates inside the window and the line, amounts the line holds. Each answer
// is the engine's to the last bit; nothing is answered where the engine
// would grow the window, build a line or look past the line's ends, nor on
// a line whose pieces the engine's day lookup could place otherwise than a
// search by date (see plain): the caller asks the engine then.
class LineMoves {
public:
    // Whether every piece of the line lies inside its own day record, has
    // length and working seconds, and meets no piece of another day: a date
    // is then placed on the same piece by its day and by its position. Reads
    // the day of every piece's ends under the date helper's configuration.
    static bool plain(const EffortLine& line);

    // Reads a plain line's records into the tables that find a date's or a
    // running total's piece at once; valid for as long as the records stay
    // (the line's stamp).
    void prepare(const EffortLine& line);
    // `line` plain, ready and prepared for; `firstMoment`/`lastMoment` the
    // window's.
    void reset(const EffortLine* line, double firstMoment, double lastMoment);
    const EffortLine* line() const { return m_line; }

    // As CVTimeLines::addWorkTimeIntervalDuration(..).resultDate for an
    // amount not below 0, and minusWorkTimeIntervalDuration likewise, when
    // that is a date found on this line; nothing where the engine is to be
    // asked.
    std::optional<double> add(double amount, double date, bool searchStart)
    {
        return present(addOrNaN(amount, date, searchStart));
    }
    std::optional<double> minus(double amount, double date, bool searchStart)
    {
        return present(minusOrNaN(amount, date, searchStart));
    }
    // As CVTimeLines::seconds(..).duration between two dates.
    std::optional<double> seconds(double start, double end) { return present(secondsOrNaN(start, end)); }

    // The same answers with NaN for nothing (no answer on a line is NaN).
    // A hot loop reads these: an optional double handed back through a
    // call is written to memory in two parts and read back whole, and the
    // processor waits for the two writes.
    double addOrNaN(double amount, double date, bool searchStart);
    double minusOrNaN(double amount, double date, bool searchStart);
    double secondsOrNaN(double start, double end);
    static std::optional<double> present(double value)
    {
        return value == value ? std::optional<double>(value) : std::nullopt;
    }

    // An end found from a date by an amount above 0, on a line whose effort
    // counts one unit per working second (CalendarAnswers::effortIsDuration):
    // where counting starts (the date, or the next piece's start), the date
    // reached, and the working seconds counted between, each as
    // CVTimeLines::addWorkTimeIntervalDuration and addWorkTimeIntervalEffort
    // give them asked for an end (validDate, resultDate, and the measure not
    // asked for). False where the engine is to be asked. Only for moves
    // handed out by CalendarAnswers::plainMoves, which checks the line's
    // effort: the critical path's moves are of any plain line.
    struct Span {
        double valid = 0.0;
        double result = 0.0;
        double counted = 0.0;
    };
    bool addEnd(double amount, double date, Span& span);

    // On, the moves expect the questions of a pass along chains, where each
    // item asks about the dates its neighbour was just given and, between
    // them, for its chain's end: a date is first tried on the pieces the
    // last two adds or minuses ended on before the pieces are searched,
    // and an end asked for with nothing to add is kept for the last two
    // dates rather than the last one. The try is the search's own test
    // (the first piece ending at or after the date), so a date neither
    // piece holds is searched as before, and a kept end is the answer
    // given to the same date on the same line: every answer stays the
    // same. Off until asked for.
    void expectChains(bool on)
    {
        m_chains = on;
        m_lastPieces[0] = m_lastPieces[1] = 0;
        m_endHeld = false;
    }

private:
    struct Placed {
        double date = 0.0;
        double duration = 0.0;
        std::size_t at = 0;
    };
    bool inWindow(double date) const { return m_firstMoment <= date && date <= m_lastMoment; }
    [[gnu::always_inline]] inline double startDuration(std::size_t at) const;
    // The first piece ending at or after the date, NoPiece for a date
    // before the line's first piece or after its last.
    static constexpr std::size_t NoPiece = static_cast<std::size_t>(-1);
    [[gnu::always_inline]] inline std::size_t pieceEndingFrom(double date) const;
    // The first piece whose running duration reaches `total`.
    [[gnu::always_inline]] inline std::size_t pieceReaching(double total) const;
    // The piece holding `total` in its running duration, looked for at
    // `near` and the piece before it first.
    [[gnu::always_inline]] inline std::size_t pieceHolding(double total, std::size_t near) const;
    [[gnu::always_inline]] inline std::optional<Placed> place(double date, bool forward);

    const EffortLine* m_line = nullptr;
    double m_firstMoment = 0.0;
    double m_lastMoment = 0.0;
    // For steps of equal width from the first piece's start (dates) or from
    // 0 (running totals), the first piece ending at or past each step's
    // start: a search begins there and moves a piece or two.
    struct Steps {
        double base = 0.0;
        double width = 1.0;
        // 1 / width: a step is found by a product, not a division, which
        // a question waits for. Any step gives the same piece: the search
        // from it decides.
        double perWidth = 1.0;
        std::vector<std::uint32_t> first;
        template <class EndOf>
        void fill(double from, double to, std::size_t pieces, EndOf endOf);
        template <class EndOf>
        [[gnu::always_inline]] inline std::size_t seek(double value, std::size_t pieces, EndOf endOf) const;
    };
    // The last end asked for at a date with nothing to add: a chain's items
    // ask it for their chain's end one after another.
    bool m_endKept = false;
    double m_endAskedAt = 0.0;
    double m_endKeptAnswer = 0.0;
    Steps m_byDate;
    Steps m_byTotal;
    // Expecting chains: the end asked for before the last one, and the
    // pieces the last two adds or minuses ended on, the last first.
    bool m_chains = false;
    bool m_endHeld = false;
    double m_heldAskedAt = 0.0;
    double m_heldAnswer = 0.0;
    std::size_t m_lastPieces[2] = {0, 0};
    void notePiece(std::size_t at)
    {
        m_lastPieces[1] = m_lastPieces[0];
        m_lastPieces[0] = at;
    }
};
