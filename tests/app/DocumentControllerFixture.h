#pragma once

#include "ApplicationInfo.h"
#include "DocumentController.h"
#include "MainWindowController.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Prompts that discard unsaved changes, confirm a revert, unzip nowhere
// and fail the test on any error shown.
class NoPrompts : public DocumentPrompts {
public:
    SaveChoice askToSave(QWidget*, const QString&) override { return SaveChoice::Discard; }
    QString unzipPath(QWidget*, const QString&) override { return QString(); }
    bool confirmRevert(QWidget*, const QString&) override { return true; }
    void showError(QWidget*, const QString& message) override { ADD_FAILURE() << message.toStdString(); }
};

// A document controller whose prompts the test scripts, with the user's
// defaults and settings kept in a folder of the test's own.
template <class Prompts>
class DocumentControllerFixture : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::unique_ptr<DocumentController> controller;
    Prompts* prompts = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QSettings().clear();
        // Templates go to the test's folder, never the user's.
        ApplicationInfo::shared().useTemplateDirectory(path(QStringLiteral("Templates")));
        controller = std::make_unique<DocumentController>();
        auto scripted = std::make_unique<Prompts>();
        prompts = scripted.get();
        controller->setPrompts(std::move(scripted));
    }
    void TearDown() override
    {
        controller.reset();
        ApplicationInfo::shared().useTemplateDirectory(QString());
    }

    QString path(const QString& name) const { return folder.filePath(name); }
    // A window on the built-in software plan, unpacked into `name` in the
    // test's folder (for prompts that unzip where `unzipTo` says).
    MainWindowController* openSoftwarePlan(const QString& name, QSize size = QSize(1200, 560))
    {
        prompts->unzipTo = path(name);
        MainWindowController* window =
            controller->openDocument(QStringLiteral(CORVANE_TEMPLATES_DIR "/Software Development.cvpz"));
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        window->resize(size);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        settle();
        return window;
    }
    // Lets deferred title updates and window deletions run.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    // The item of that title the window's menu bar offers (where the user
    // picks it), else any action of the window with that title.
    static QAction* action(QWidget* window, const QString& text)
    {
        if (auto* main = qobject_cast<QMainWindow*>(window)) {
            if (QAction* offered = menuAction(main->menuBar()->actions(), text))
                return offered;
        }
        for (QAction* candidate : window->findChildren<QAction*>())
            if (candidate->text() == text)
                return candidate;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }

private:
    static QAction* menuAction(const QList<QAction*>& actions, const QString& text)
    {
        for (QAction* candidate : actions) {
            if (candidate->text() == text && !candidate->menu())
                return candidate;
            if (QMenu* menu = candidate->menu())
                if (QAction* found = menuAction(menu->actions(), text))
                    return found;
        }
        return nullptr;
    }
};
