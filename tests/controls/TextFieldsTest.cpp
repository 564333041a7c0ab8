/*
 * Drives the text controls with simulated keys and clicks and checks what they store, show and
 * report. The validation field tests type into a focused field and compare its text with the edits
 * its delegate saw or the values its parser accepted. The other tests cover click and arrow key
 * callbacks, text placement, the combo box's popup table, links in wrapped text and the painting
 * of a combo cell. Callbacks write into local lists and counters, which the expectations read
 * afterwards.
 */
#include "CBComboBox.h"
#include "CVTextField.h"
#include "CVTextFieldCell.h"
#include "ComboBoxCell.h"
#include "HyperlinkTextField.h"
#include "NumberFormatter.h"
#include "NumberFormatterSettings.h"
#include "QtPrinters.h"
#include "ThemedPainting.h"
#include "ValidationTextField.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One question put to the delegate: the range about to be replaced and the text meant to go there.
struct Edit {
    ValidationTextField::TextRange range;
    QString replacement;
};

// A field shown in its own window with the keyboard focus.
template <typename Field>
struct FieldFixture {
    // Declared before the field, whose initializer passes this window's address to the
    // constructor.
    QWidget window;
    Field* field = new Field(&window);

    FieldFixture()
    {
        field->setGeometry(10, 10, 200, 24);
        window.resize(220, 60);
        // The window has to be visible and active before the field can take the keyboard focus.
        window.show();
        QApplication::setActiveWindow(&window);
        field->setFocus();
    }
};

} // namespace

TEST(ValidationTextField, DelegateSeesEachEditAndMayRefuseIt)
{
    FieldFixture<ValidationTextField> fixture;
    ValidationTextField& field = *fixture.field;
    QList<Edit> edits;
    field.setVtfDelegate({[&edits](ValidationTextField*, ValidationTextField::TextRange range, const QString& text) {
        // Recorded before the answer is given, so refused edits are in the list too.
        edits.append({range, text});
        // Refuses any digit, as a name field might.
        return !text.contains(QRegularExpression(QStringLiteral("[0-9]")));
    }});

    QTest::keyClicks(&field, QStringLiteral("ab"));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
    QTest::keyClicks(&field, QStringLiteral("7"));
    EXPECT_EQ(field.text(), QStringLiteral("ab"));
    // Each typed character is an edit of its own: "a", "b" and the refused "7".
    ASSERT_EQ(edits.size(), 3);
    // Position 2 with length 0 is a pure insertion at the end of "ab".
    EXPECT_TRUE((edits[2].range == ValidationTextField::TextRange{2, 0}));
    EXPECT_EQ(edits[2].replacement, QStringLiteral("7"));

    // With "a" selected, typing "X" arrives as one replacement of range {0, 1}, not as a deletion
    // followed by an insertion.
    field.setSelection(0, 1);
    QTest::keyClicks(&field, QStringLiteral("X"));
    EXPECT_EQ(field.text(), QStringLiteral("Xb"));
    EXPECT_TRUE((edits.last().range == ValidationTextField::TextRange{0, 1}));
    EXPECT_EQ(edits.last().replacement, QStringLiteral("X"));

    // The cursor stands after "X", so Backspace removes position 0. A deletion is reported as a
    // range with an empty replacement.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("b"));
    EXPECT_TRUE((edits.last().range == ValidationTextField::TextRange{0, 1}));
    EXPECT_TRUE(edits.last().replacement.isEmpty());
}

TEST(ValidationTextField, WithoutDelegateEveryEditIsAllowed)
{
    FieldFixture<ValidationTextField> fixture;
    QTest::keyClicks(fixture.field, QStringLiteral("a1 b2"));
    EXPECT_EQ(fixture.field->text(), QStringLiteral("a1 b2"));
}

TEST(ValidationTextField, RefusesANameOf250Characters)
{
    FieldFixture<ValidationTextField> fixture;
    ValidationTextField& field = *fixture.field;
    field.setVtfDelegate({[](ValidationTextField* edited, ValidationTextField::TextRange range, const QString& text) {
        // Works out the length the text would have after the edit. Starting from 248, "b" gives
        // 248 - 0 + 1 = 249 and passes; "c" gives 250 and is refused. The text must therefore
        // still be the one from before the edit when the delegate is asked.
        return edited->textBeforeEdit().size() - range.length + text.size() < 250;
    }});
    field.setText(QString(248, QLatin1Char('a')));
    // Puts the cursor at the end without selecting, so each typed letter adds to the length
    // instead of replacing something.
    field.end(false);
    QTest::keyClicks(&field, QStringLiteral("bc"));
    EXPECT_EQ(field.text().size(), 249);
}

TEST(ValidationTextField, ATypedValueThatDoesNotParseKeepsTheStoredValue)
{
    NumberFormatter formatter;
    // Sets the grouping that the first case relies on, where "12 500.75" has to parse as 12500.75.
    // The comma in "12,5" is no part of a number under these settings.
    NumberFormatterSettings::formatterGroupSymbol(formatter);
    const struct {
        const char* typed;
        // An empty optional means the text must be rejected and the earlier value kept.
        std::optional<double> stored;
    } cases[] = {
        {"12 500.75", 12500.75},
        {"0", 0.0},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"12,5", std::nullopt},
        {"1e3x", std::nullopt},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.typed);
        FieldFixture<ValidationTextField> fixture;
        ValidationTextField& field = *fixture.field;
        field.setParser(ValidationTextField::numberParser(formatter));
        // The value every case starts from; a rejected entry has to leave both 42.0 and its text
        // "42" in place.
        field.setValue(42.0, QStringLiteral("42"));
        QSignalSpy committed(&field, &ValidationTextField::valueCommitted);
        QSignalSpy rejected(&field, &ValidationTextField::valueRejected);

        // Selecting everything makes the typed text replace "42" rather than extend it.
        field.selectAll();
        // An empty string produces no key presses, so Backspace deletes the selection to get an
        // empty field.
        if (*item.typed)
            QTest::keyClicks(&field, QString::fromUtf8(item.typed));
        else
            QTest::keyClick(&field, Qt::Key_Backspace);
        QTest::keyClick(&field, Qt::Key_Return);

        if (item.stored) {
            ASSERT_EQ(committed.count(), 1);
            EXPECT_EQ(committed.at(0).at(0).toDouble(), *item.stored);
            EXPECT_EQ(field.value().toDouble(), *item.stored);
            EXPECT_FALSE(field.hasError());
        } else {
            EXPECT_EQ(committed.count(), 0);
            ASSERT_EQ(rejected.count(), 1);
            // The signal carries the text as typed, because by now the field itself shows the
            // stored "42" again.
            EXPECT_EQ(rejected.at(0).at(0).toString(), QString::fromUtf8(item.typed));
            EXPECT_EQ(field.value().toDouble(), 42.0);
            EXPECT_EQ(field.text(), QStringLiteral("42"));
            EXPECT_TRUE(field.hasError());
            EXPECT_TRUE(field.toolTip().contains(QString::fromUtf8(item.typed)));
            // Leaving the field now stores nothing either.
            QTest::keyClick(&field, Qt::Key_Return);
            // The total stays at the one earlier rejection: a second Return without an edit in
            // between emits neither signal.
            EXPECT_EQ(committed.count() + rejected.count(), 1);
            // The error goes away with the next edit.
            QTest::keyClicks(&field, QStringLiteral("1"));
            EXPECT_FALSE(field.hasError());
        }
    }
}

TEST(ValidationTextField, EscapeShowsTheStoredValueAgain)
{
    FieldFixture<ValidationTextField> fixture;
    ValidationTextField& field = *fixture.field;
    field.setValue(QStringLiteral("Plan"), QStringLiteral("Plan"));
    QSignalSpy committed(&field, &ValidationTextField::valueCommitted);
    field.end(false);
    QTest::keyClicks(&field, QStringLiteral(" B"));
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(field.text(), QStringLiteral("Plan"));
    // Typed straight after Escape, so the result "Plans" also shows that the cursor is at the end
    // of the restored text and that " B" is gone for good.
    QTest::keyClicks(&field, QStringLiteral("s"));
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toString(), QStringLiteral("Plans"));
}

TEST(CVTextField, ClickGoesToTheDelegateInsteadOfEditing)
{
    // Runs once without a click callback, where the field behaves like a normal line edit, and
    // once with it.
    for (bool withClick : {false, true}) {
        SCOPED_TRACE(withClick);
        QWidget window;
        // Holds the focus before the click, so it can be seen whether the click moved it to the
        // field.
        QLineEdit* other = new QLineEdit(&window);
        other->setGeometry(10, 40, 100, 24);
        CVTextField* field = new CVTextField(&window);
        field->setGeometry(10, 10, 200, 24);
        field->setText(QStringLiteral("Value"));
        int clicks = 0;
        CVTextField::Delegate delegate;
        if (withClick)
            delegate.textFieldClick = [&clicks](CVTextField*) { ++clicks; };
        field->setCvDelegate(delegate);
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();

        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(100, 12));
        EXPECT_EQ(clicks, withClick ? 1 : 0);
        EXPECT_EQ(field->hasFocus(), !withClick);
        // Goes to whichever widget has the focus: the field after a plain click, the other edit
        // when the callback took the click.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        EXPECT_EQ(field->text().contains(QLatin1Char('x')), !withClick);

        // Tab still reaches the field, and Space does what the click does.
        field->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Space);
        // With a callback, Space adds a second call to the one from the mouse. Without one it
        // types a blank, which the next check looks for.
        EXPECT_EQ(clicks, withClick ? 2 : 0);
        EXPECT_EQ(field->text().contains(QLatin1Char(' ')), !withClick);
    }
}

TEST(CVTextField, ArrowKeyReleasesReachTheDelegate)
{
    FieldFixture<CVTextField> fixture;
    CVTextField& field = *fixture.field;
    QStringList calls;
    // The first callback answers Up and the second Down; the last is left empty.
    field.setCvDelegate({[&calls](CVTextField*) { calls.append(QStringLiteral("up")); },
                         [&calls](CVTextField*) { calls.append(QStringLiteral("down")); }, {}});
    field.setText(QStringLiteral("abc"));
    const struct {
        Qt::Key key;
        const char* expected;
    } cases[] = {
        {Qt::Key_Down, "down"},
        {Qt::Key_Up, "up"},
        {Qt::Key_A, ""},
        {Qt::Key_Left, ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.expected);
        calls.clear();
        // Sends a release with no press before it, so a recorded call can only come from the
        // release.
        QTest::keyRelease(&field, item.key);
        EXPECT_EQ(calls.join(QString()), QString::fromUtf8(item.expected));
    }
    // Without a delegate nothing is called and the key still reaches the field.
    field.setCvDelegate({});
    calls.clear();
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_TRUE(calls.isEmpty());
}

TEST(CVTextFieldCell, CentresTheTextOnePointHigh)
{
    const struct {
        QRectF bounds;
        // Without a text height the whole height of the bounds counts, which leaves just the shift
        // of one point: 10 - 1 = 9. With a height, the top is bounds.top + (height - textHeight) /
        // 2 - 1, so 24 and 16 give 3. Text taller than its bounds starts above them: (10 - 16) / 2
        // - 1 = -4.
        std::optional<qreal> textHeight;
        qreal top;
    } cases[] = {
        {{0, 0, 100, 24}, 16.0, 3.0},
        {{0, 10, 100, 24}, 16.0, 13.0},
        {{0, 10, 100, 24}, std::nullopt, 9.0},
        {{0, 0, 100, 10}, 16.0, -4.0},
        {{0, 0, 100, 0}, std::nullopt, -1.0},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.top);
        const QRectF title = CVTextFieldCell::titleRect(item.bounds, item.textHeight);
        EXPECT_DOUBLE_EQ(title.top(), item.top);
        EXPECT_DOUBLE_EQ(title.left(), item.bounds.left());
        EXPECT_DOUBLE_EQ(title.width(), item.bounds.width());
    }
}

TEST(CBComboBox, TheListTableGetsTheDelegateOnceAndNeverCompletes)
{
    QWidget window;
    CBComboBox* combo = new CBComboBox(&window);
    combo->addItems({QStringLiteral("Apple"), QStringLiteral("Apricot"), QStringLiteral("Banana")});
    combo->setGeometry(10, 10, 200, 24);
    window.resize(240, 60);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_NE(combo->popUpTable(), nullptr);

    QStyledItemDelegate styled;
    combo->setTableViewDelegate(&styled);
    // Setting the delegate does not touch the table yet; it is installed when the popup is shown.
    EXPECT_NE(combo->popUpTable()->itemDelegate(), &styled);
    EXPECT_FALSE(combo->isPopUpOpen());

    combo->showPopup();
    EXPECT_TRUE(combo->isPopUpOpen());
    EXPECT_EQ(combo->popUpTable()->itemDelegate(), &styled);
    EXPECT_EQ(combo->tableDelegateInstallCount(), 1);
    combo->hidePopup();
    EXPECT_FALSE(combo->isPopUpOpen());
    combo->showPopup();
    // Showing the popup again finds the delegate in place, so the count stays at 1.
    EXPECT_EQ(combo->tableDelegateInstallCount(), 1);
    combo->hidePopup();

    // Another delegate put in the table behind our back is replaced again.
    QStyledItemDelegate intruder;
    combo->popUpTable()->setItemDelegate(&intruder);
    combo->showPopup();
    EXPECT_EQ(combo->popUpTable()->itemDelegate(), &styled);
    EXPECT_EQ(combo->tableDelegateInstallCount(), 2);
    combo->hidePopup();

    combo->lineEdit()->clear();
    combo->lineEdit()->setFocus();
    // "Ap" begins both "Apple" and "Apricot", so automatic completion would change the text here
    // or on Return.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Ap"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Ap"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Ap"));
    // Return must not add the typed text to the list as a new item either.
    EXPECT_EQ(combo->count(), 3);
}

TEST(HyperlinkTextField, ListsOneEntryPerLineOfLinkedText)
{
    HyperlinkTextField plain;
    plain.resize(300, 40);
    plain.setHtml(QStringLiteral("No links here"));
    EXPECT_TRUE(plain.hyperlinkInfos().isEmpty());

    HyperlinkTextField field;
    field.setHtml(QStringLiteral("See <a href=\"https://example.org/help\">the help page on planning</a> now"));
    // Wide enough to keep the sentence on one line, so the link has a single entry.
    field.resize(2000, 40);
    QList<HyperlinkTextField::HyperlinkInfo> infos = field.hyperlinkInfos();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0].url, QUrl(QStringLiteral("https://example.org/help")));
    // Positions count characters of the visible text, not of the HTML: "See " takes 4 and "the
    // help page on planning" 25.
    EXPECT_EQ(infos[0].location, 4);
    EXPECT_EQ(infos[0].length, 25);

    // Narrow enough that the link wraps after "help".
    const QFontMetricsF metrics(field.font());
    // The cast drops the fraction of a pixel, and the added 1 makes up for it so the measured
    // words still fit.
    field.resize(static_cast<int>(metrics.horizontalAdvance(QStringLiteral("See the help page "))) + 1, 80);
    infos = field.hyperlinkInfos();
    // A link broken over two lines gives one entry per line, both with the same address.
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos[0].url, infos[1].url);
    EXPECT_LT(infos[0].rect.bottom(), infos[1].rect.bottom());
}

TEST(HyperlinkTextField, OpensALinkOnceAndOnlyOnLinkedText)
{
    QWidget window;
    HyperlinkTextField* field = new HyperlinkTextField(&window);
    field->setHtml(QStringLiteral("See <a href=\"https://example.org/help\">the help page on planning</a> now"));
    const QFontMetricsF metrics(field->font());
    field->setGeometry(0, 0, static_cast<int>(metrics.horizontalAdvance(QStringLiteral("See the help page "))) + 1, 80);
    window.resize(400, 100);
    window.show();
    QList<QUrl> opened;
    // Collects the addresses in a list in place of opening them.
    field->setUrlOpener([&opened](const QUrl& url) { opened.append(url); });

    const QList<HyperlinkTextField::HyperlinkInfo> infos = field->hyperlinkInfos();
    ASSERT_EQ(infos.size(), 2);
    // Clicks the link's second line, which must open the whole link's address exactly once.
    QTest::mouseClick(field, Qt::LeftButton, {}, infos[1].rect.center().toPoint());
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))});

    opened.clear();
    // Three pixels from the left on the first line is over "See", ahead of the link. The next
    // click lands near the lower right corner, also off the link.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, static_cast<int>(infos[0].rect.center().y())));
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 2, 70));
    EXPECT_TRUE(opened.isEmpty());

    QTest::mouseMove(field, infos[0].rect.center().toPoint());
    EXPECT_EQ(field->cursor().shape(), Qt::PointingHandCursor);
    // Moving back onto plain text has to drop the hand cursor again.
    QTest::mouseMove(field, QPoint(3, static_cast<int>(infos[0].rect.center().y())));
    EXPECT_NE(field->cursor().shape(), Qt::PointingHandCursor);
}

TEST(ComboBoxCell, ShowsTheCurrentItemWhetherEditableOrNot)
{
    for (bool editable : {true, false}) {
        SCOPED_TRACE(editable);
        ComboBoxCell combo;
        combo.addItems({QStringLiteral("Standard"), QStringLiteral("Night Shift")});
        combo.setEditable(editable);
        combo.resize(160, 22);
        const QImage image = combo.grab().toImage();
        const QColor fill = ThemedPainting::color(QStringLiteral("ControlViewType1FillColor"));
        // The text area holds pixels far from the fill: the item's text.
        int inked = 0;
        // Looks at 14 rows of 76 pixels on the left of the cell, which keeps the outer border out
        // of the count.
        for (int y = 4; y < 18; ++y)
            for (int x = 4; x < 80; ++x) {
                const QColor seen = image.pixelColor(x, y);
                // The three channel differences are added before the comparison, and its result
                // counts as 0 or 1. Differences of 60 each give 180 and count as ink; 50 each give
                // 150 and do not.
                inked += std::abs(seen.red() - fill.red()) + std::abs(seen.green() - fill.green())
                             + std::abs(seen.blue() - fill.blue()) > 150;
            }
        EXPECT_GT(inked, 20);
    }
}
