#include "DocumentFixture.h"

#include "BaselineCommands.h"
#include "NotificationCenter.h"
#include "NotificationNames.h"

namespace {

class BaselineCommandsTest : public DocumentTest { };

TEST_F(BaselineCommandsTest, DeletingTheShownBaselineRemovesItsMemberAndShowsNone)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    ASSERT_TRUE(document->addBaseline(QByteArray("first"), QStringLiteral("March.cbin")));
    ASSERT_TRUE(document->addBaseline(QByteArray("second"), QStringLiteral("April.cbin")));
    std::vector<QString> heard;
    std::vector<ObserverToken> observers;
    for (const QString& name : {Notifications::ReloadAllRowsInGantView, Notifications::PBaselineChange})
        observers.push_back(NotificationCenter::defaultCenter().addObserver(
            name, &heard, [&heard, &document, name](const Notification& n) {
                if (n.concerns(document.get()))
                    heard.push_back(name);
            }));

    // None shown: nothing happens.
    EXPECT_FALSE(BaselineCommands::projectDeleteActualBaseline(*document));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(document->baselines(false).size(), 2);

    auto shown = std::make_unique<Project>(document.get());
    shown->setTitle(QStringLiteral("March"));
    document->project()->setBase(std::move(shown));
    document->updateChangeCount(CVDocument::NSChangeCleared);
    EXPECT_TRUE(BaselineCommands::projectDeleteActualBaseline(*document));
    EXPECT_EQ(document->project()->base(), nullptr);
    EXPECT_EQ(document->baselines(false), QStringList{QStringLiteral("April")});
    EXPECT_TRUE(document->isDocumentEdited());
    EXPECT_EQ(heard, (std::vector<QString>{Notifications::ReloadAllRowsInGantView, Notifications::PBaselineChange}));
}

} // namespace
