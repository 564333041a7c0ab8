// The contacts popover on a large vCard file: the file read into the list
// the popover shows, and one keystroke of its search field.

#include "BenchContacts.h"

#include "CVDocument.h"
#include "ContactSearchFieldCell.h"
#include "ImportContactsModel.h"
#include "ImportResourceViewController.h"
#include "VCardReader.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// From the file on disk to the grouped rows the popover's table shows.
void BM_ContactsPopoverOpenFile(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("contacts.vcf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contactsFile(static_cast<int>(state.range(0)))) < 0) {
        state.SkipWithError("cannot write the contacts file");
        return;
    }
    file.close();
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    ImportResourceViewController popover(document.get());
    popover.resize(280, 420);
    for (auto _ : state) {
        QString error;
        if (!popover.loadFile(path, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
        benchmark::DoNotOptimize(popover.model()->rowCount());
    }
    state.counters["rows"] = popover.model()->rowCount();
}
BENCHMARK(BM_ContactsPopoverOpenFile)->Arg(5000)->Unit(benchmark::kMillisecond);

// A letter typed into the search field: the list searched, the table's rows
// replaced and their heights set, and the shown part painted.
void BM_ContactsPopoverSearchKeystroke(benchmark::State& state)
{
    std::unique_ptr<CVDocument> document = CVDocument::newDocument();
    ImportResourceViewController popover(document.get());
    popover.setWindowFlags(Qt::Window);
    popover.resize(280, 420);
    popover.setContacts(VCardReader::read(contactsFile(static_cast<int>(state.range(0)))).contacts);
    popover.show();
    QApplication::processEvents();
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("ann"), QString()};
    std::size_t k = 0;
    for (auto _ : state) {
        popover.importContactSearchBar()->setText(texts[k++ % 4]);
        popover.repaint();
        benchmark::DoNotOptimize(popover.model()->rowCount());
    }
}
BENCHMARK(BM_ContactsPopoverSearchKeystroke)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
