// The open site's list against a plain list that answers every question by scanning: the
// index must give the same answers and leave the same lines after every step.
#include "manager/session/sitefile.h"
#include "manager/files/sitelist.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The behaviour the index replaces: scans of the lines.
struct PlainSite {
    // The site's lines in file order, exactly as SiteList handed them over after reading.
    QStringList lines;

    // A line is present when any stored line matches it under sitefile::sameLine, the same test
    // the index must apply.
    bool contains(const QString& line) const {
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString& l) { return sitefile::sameLine(l, line); });
    }
    // Only lines that unitOf accepts can supply an address, so a word line or a refused label
    // never makes its leading address present.
    bool containsAddress(const QString& address) const {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) {
            const auto unit = sitefile::unitOf(l);
            return unit && unit->address == address;
        });
    }
    // Takes out only the first matching line and reports whether there was one, so a line written
    // twice needs two calls; site.remove must agree on both the lines left and the result.
    bool remove(const QString& line) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (sitefile::sameLine(lines[i], line)) {
                lines.removeAt(i);
                return true;
            }
        }
        return false;
    }
};

} // namespace

class TestSiteList : public QObject {
    Q_OBJECT

private slots:
    void indexAnswersAsAScanDoes_data();
    void indexAnswersAsAScanDoes();
};

void TestSiteList::indexAnswersAsAScanDoes_data() {
    // Steps: "+line" appends, "-line" removes, "*a|b|c" removes each; the file's lines first.
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QStringList>("steps");
    // The file holds a padded unit line, a word, a repeated line, a lower-case label and an
    // address with no label, so the questions meet matches, non-units and duplicates.
    const QStringList file = {"10.0.0.1 (AP)", "  10.0.0.2 (ST-1) ", "Warehouse", "10.0.0.1 (AP)",
                              "10.0.0.3 (wb)", "10.0.0.9"};
    QTest::newRow("duplicates removed one at a time")
        << file << QStringList{"-10.0.0.1 (AP)", "-10.0.0.1 (ap)", "-10.0.0.1 (AP)"};
    QTest::newRow("blanks and letter case")
        << file << QStringList{"-10.0.0.2 (st-1)", "+10.0.0.2 (ST-1)", "-warehouse"};
    // The same line is named three times while the file holds it twice: two removals succeed and
    // the third finds nothing, as does the last name, which the file never held.
    QTest::newRow("remove each, as many as named")
        << file
        << QStringList{"*10.0.0.1 (AP)|10.0.0.1 (AP)|10.0.0.1 (AP)|10.0.0.3 (WB)|10.0.0.4 (AP)"};
    QTest::newRow("remove each once, then append again")
        << file << QStringList{"*10.0.0.1 (AP)|10.0.0.2 (ST-1)", "+10.0.0.1 (AP)", "+10.0.0.5 (AP)"};
    // Starts with no lines, so appending and removing work on an index that was built empty.
    QTest::newRow("empty site") << QStringList{} << QStringList{"+10.0.0.7 (AP)", "*10.0.0.7 (AP)"};
}

void TestSiteList::indexAnswersAsAScanDoes() {
    QFETCH(QStringList, file);
    QFETCH(QStringList, steps);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.ste"));
    // The file is written and read back, and the plain list starts from site.lines(), so both
    // sides begin from what read kept rather than the strings above.
    QVERIFY(sitefile::save(path, file));
    SiteList site;
    QCOMPARE(site.read(path), SiteList::ReadResult::Read);
    PlainSite plain{site.lines()};

    // The padded lower-case variant asks how a line differing in case and blanks is matched.
    const QStringList questions = {"10.0.0.1 (AP)", "10.0.0.1 (ap) ", "10.0.0.2 (ST-1)",
                                   "10.0.0.3 (WB)", "10.0.0.5 (AP)", "10.0.0.7 (AP)",
                                   "Warehouse",     "10.0.0.9"};
    const QStringList addresses = {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.5", "10.0.0.7",
                                   "10.0.0.9"};
    // Compares the lines first, then every question and every address; the step text labels any
    // failure.
    const auto sameAnswers = [&](const QString& after) {
        QVERIFY2(site.lines() == plain.lines, qPrintable(after));
        for (const QString& q : questions)
            QVERIFY2(site.contains(q) == plain.contains(q), qPrintable(after + ": " + q));
        for (const QString& a : addresses)
            QVERIFY2(site.containsAddress(a) == plain.containsAddress(a),
                     qPrintable(after + ": " + a));
    };
    sameAnswers(QStringLiteral("read"));
    for (const QString& step : steps) {
        // The first character picks the step; the rest is the line, or for "*" the names split on
        // '|'.
        const QString line = step.mid(1);
        if (step.startsWith('+')) {
            site.append(line);
            plain.lines << line;
        } else if (step.startsWith('-')) {
            // The results of remove must agree too, not just the lines left after it.
            QCOMPARE(site.remove(line), plain.remove(line));
        } else {
            const QStringList each = line.split('|');
            // removeEach is held to the same outcome as single removals made in the order named.
            site.removeEach(each);
            for (const QString& l : each)
                plain.remove(l);
        }
        sameAnswers(step);
    }
    // After close, the index must no longer find a line or an address that was there.
    site.close();
    QVERIFY(!site.contains(QStringLiteral("10.0.0.1 (AP)")) &&
            !site.containsAddress(QStringLiteral("10.0.0.1")));
}

QTEST_GUILESS_MAIN(TestSiteList)
#include "tst_sitelist.moc"
