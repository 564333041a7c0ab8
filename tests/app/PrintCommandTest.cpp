#include "../printpanel/FakePrintableView.h"
#include "CVDocument.h"
#include "DocumentControllerFixture.h"
#include "DocumentCopies.h"
#include "NDPrintContentAccessoryController.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"
#include "PrintPanel.h"
#include "ProjectSettings.h"

#include <QDoubleSpinBox>
#include <QRadioButton>

namespace {

class PrintPrompts : public NoPrompts {
public:
    QStringList errors;
    void showError(QWidget*, const QString& message) override { errors << message; }
};

class PrintCommandTest : public DocumentControllerFixture<PrintPrompts> {
protected:
    void SetUp() override
    {
        DocumentControllerFixture::SetUp();
        window = controller->newDocument();
        ASSERT_NE(window, nullptr);
        window->resize(1000, 600);
        window->show();
        settle();
    }
    QAction* action(Command which) const { return window->commandActions()->action(which); }
    PrintPanel* panel() const { return window->findChild<PrintPanel*>(); }
    void print()
    {
        window->refreshViewCommands();
        ASSERT_TRUE(action(Command::Print)->isEnabled());
        action(Command::Print)->trigger();
        settle();
    }

    MainWindowController* window = nullptr;
};

} // namespace

// From the Gantt view File > Print opens the dialog on the chart's print
// view, window-modal on this window; a second Print while it is open opens
// no other; a scale chosen and cancelled stays with the document.
TEST_F(PrintCommandTest, PrintOpensTheDialogOnTheChartsViewOfACopy)
{
    std::vector<bool> asked;
    window->setPrintViewMaker([&asked](const CVDocument& document, bool network) {
        asked.push_back(network);
        return std::make_unique<FakePrintableView>(
            std::map<int, QRectF>{{0, QRectF(0, 0, 300, 300)}, {1, QRectF(0, 0, 900, 300)}}, 1,
            DocumentCopies::copyDocument(document));
    });
    print();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_EQ(panel()->parentWidget(), window);
    EXPECT_EQ(panel()->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->contentPage()->radioButtonGantt()->isChecked());
    EXPECT_NE(panel()->printView().printDocument(), window->document());

    print();
    EXPECT_EQ(asked.size(), 1u);

    panel()->contentPage()->scaleTextField()->setValue(0.5);
    panel()->reject();
    settle();
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(window->document()->projectSettings()->printSettings().nsScalingFactor, 0.5);
    EXPECT_TRUE(window->document()->isDocumentEdited());
    EXPECT_TRUE(prompts->errors.isEmpty());
}

// While the network diagram is shown, Print prints the diagram: its own
// print view, whose Content page offers no choice of content.
TEST_F(PrintCommandTest, TheNetworkViewPrintsTheDiagram)
{
    action(Command::ViewNetwork)->trigger();
    settle();
    ASSERT_TRUE(window->networkShown());
    print();
    ASSERT_NE(panel(), nullptr);
    EXPECT_NE(qobject_cast<NDPrintContentAccessoryController*>(panel()->contentPage()), nullptr);
    EXPECT_EQ(panel()->printView().printContentType(), -1);
    EXPECT_TRUE(panel()->findChildren<QRadioButton*>().isEmpty());
    panel()->reject();
    settle();
}

// A view that cannot be made is said so; nothing opens.
TEST_F(PrintCommandTest, AViewThatCannotBeMadeIsReportedAndNothingOpens)
{
    window->setPrintViewMaker([](const CVDocument&, bool) { return std::unique_ptr<PrintableView>(); });
    print();
    EXPECT_EQ(panel(), nullptr);
    ASSERT_EQ(prompts->errors.size(), 1);
    EXPECT_TRUE(prompts->errors.first().contains(QStringLiteral("not available"))) << prompts->errors.first().toStdString();
}

namespace {

// A print view that notes, as it goes, how many listen for undo: the
// window's document and views among them while they are there.
class NotingPrintableView : public FakePrintableView {
public:
    using FakePrintableView::FakePrintableView;
    ~NotingPrintableView() override
    {
        if (listenersAtEnd)
            *listenersAtEnd = NotificationCenter::defaultCenter().observerCount(Notifications::PDidUndo);
    }
    int* listenersAtEnd = nullptr;
};

} // namespace

// Closing a window whose print dialog is open ends the dialog (and its
// print view) while the window's document and views are still there.
TEST_F(PrintCommandTest, AWindowClosedWithItsPrintDialogOpenEndsTheDialogFirst)
{
    int listenersAtEnd = -1;
    window->setPrintViewMaker([&listenersAtEnd](const CVDocument& document, bool) {
        auto view = std::make_unique<NotingPrintableView>(std::map<int, QRectF>{{1, QRectF(0, 0, 900, 300)}}, 1,
                                                          DocumentCopies::copyDocument(document));
        view->listenersAtEnd = &listenersAtEnd;
        return view;
    });
    print();
    ASSERT_NE(panel(), nullptr);
    // Closing takes the window's views off the bus; the window goes later,
    // its document with it.
    EXPECT_TRUE(controller->closeAll());
    ASSERT_EQ(listenersAtEnd, -1);
    const int listeners = NotificationCenter::defaultCenter().observerCount(Notifications::PDidUndo);
    settle();
    EXPECT_TRUE(controller->windows().empty());
    EXPECT_EQ(listenersAtEnd, listeners);
}
