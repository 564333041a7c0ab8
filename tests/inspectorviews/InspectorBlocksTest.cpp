/*
 * Drives two small widgets with synthetic clicks and keys: a collapsible section that keeps its
 * hidden state in the user defaults under a key, and a text field that hands a click to a delegate
 * instead of taking the focus. The section tests that use a key get it from freshKey, which clears
 * the stored value first, so a state left by an earlier run cannot decide the result.
 */
#include "ExpandedView.h"
#include "TextFieldClicked.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString freshKey(const char* name)
{
    const QString key = QStringLiteral("ShowSectionTest_%1").arg(QLatin1String(name));
    UserDefaults::standard().remove(key);
    return key;
}

} // namespace

TEST(ExpandedViewTest, AKeyWithoutAValueIsStoredAsExpanded)
{
    const QString key = freshKey("Fresh");
    ExpandedView section(QStringLiteral("Info"));
    section.setKey(key);
    EXPECT_FALSE(section.contentIsHidden());
    EXPECT_TRUE(section.buttonHidden()->isChecked());
    ASSERT_TRUE(UserDefaults::standard().contains(key));
    EXPECT_FALSE(UserDefaults::standard().boolForKey(key, true));
}

TEST(ExpandedViewTest, HeaderClickAndButtonClickToggleAlikeAndStoreEachTime)
{
    const QString key = freshKey("Toggle");
    ExpandedView section(QStringLiteral("Info"));
    section.setKey(key);
    // isVisible is true just for a widget whose ancestors are shown too, so the check of the
    // content below needs the section on screen.
    section.show();

    struct Step {
        const char* how;
        bool hiddenAfter;
    };
    // From expanded, each pair of like clicks collapses and expands again. The last pair mixes
    // them: the header reopens what the button closed, so both must act on one state.
    const Step steps[] = {{"button", true}, {"button", false}, {"header", true}, {"header", false},
                          {"button", true}, {"header", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.how);
        if (QLatin1String(step.how) == QLatin1String("button"))
            QTest::mouseClick(section.buttonHidden(), Qt::LeftButton);
        else
            QTest::mouseClick(section.viewHeader(), Qt::LeftButton, {}, QPoint(120, 5));
        EXPECT_EQ(section.contentIsHidden(), step.hiddenAfter);
        EXPECT_EQ(section.buttonHidden()->isChecked(), !step.hiddenAfter);
        EXPECT_EQ(section.content()->isVisible(), !step.hiddenAfter);
        // The second argument is the opposite of the expected value, so a lookup that merely
        // handed it back would fail.
        EXPECT_EQ(UserDefaults::standard().boolForKey(key, !step.hiddenAfter), step.hiddenAfter);
    }
}

TEST(ExpandedViewTest, ASectionCollapsedInOneWindowStartsCollapsedInTheNext)
{
    const QString key = freshKey("Shared");
    ExpandedView first;
    first.setKey(key);
    first.actionButtonHide();
    // Made after the collapse, so it learns the hidden state from the stored value when setKey is
    // called.
    ExpandedView second;
    second.setKey(key);
    EXPECT_TRUE(second.contentIsHidden());
    EXPECT_FALSE(second.buttonHidden()->isChecked());
}

TEST(ExpandedViewTest, ASectionWithoutAKeyStoresNothing)
{
    ExpandedView section;
    section.actionButtonHide();
    EXPECT_TRUE(section.contentIsHidden());
    EXPECT_TRUE(section.key().isEmpty());
    EXPECT_EQ(section.minHeight(), 20);
}

TEST(TextFieldClickedTest, AClickGoesToTheDelegateOnlyWhenItAsksForIt)
{
    QWidget window;
    auto* other = new QLineEdit(&window);
    other->setGeometry(10, 40, 100, 24);
    auto* field = new TextFieldClicked(&window);
    field->setGeometry(10, 10, 120, 24);
    window.show();
    QApplication::setActiveWindow(&window);

    // Arrow-key handlers set before survive every change of the delegate.
    int ups = 0;
    CVTextField::Delegate keys;
    keys.textFieldPressKeyUp = [&ups](CVTextField*) { ++ups; };
    field->setCvDelegate(keys);

    int clicks = 0;
    for (bool withDelegate : {true, false, true}) {
        SCOPED_TRACE(withDelegate);
        const int before = clicks;
        field->setTfcDelegate(withDelegate ? TextFieldClicked::Delegate{[&clicks](TextFieldClicked* clicked) {
            EXPECT_TRUE(clicked != nullptr);
            ++clicks;
        }}
                                           : TextFieldClicked::Delegate{});
        // Takes the focus away first, so that hasFocus below tells what this click did and not the
        // one before.
        other->setFocus();
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(60, 12));
        EXPECT_EQ(clicks, before + (withDelegate ? 1 : 0));
        EXPECT_EQ(field->hasFocus(), !withDelegate);
        EXPECT_TRUE(field->cvDelegate().textFieldPressKeyUp);
    }
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_EQ(ups, 1);
}
