// The engine seam: outside database/ no source, script or template spells an engine's own SQL.
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Words only an engine's own dialect knows. Where a word is also a fine name in C++ (#pragma,
// rowId) only SQL's spellings, all lower or all upper case, count.
const QList<QPair<QString, QRegularExpression>>& engineWords()
{
    const auto anyCase = QRegularExpression::CaseInsensitiveOption;
    static const QList<QPair<QString, QRegularExpression>> words{
        {QStringLiteral("PRAGMA"), QRegularExpression(QStringLiteral("(?<![#\\w])(pragma|PRAGMA)\\b"))},
        {QStringLiteral("sqlite_"), QRegularExpression(QStringLiteral("sqlite_"), anyCase)},
        {QStringLiteral("BEGIN IMMEDIATE"), QRegularExpression(QStringLiteral("\\bbegin\\s+immediate\\b"), anyCase)},
        {QStringLiteral("rowid"), QRegularExpression(QStringLiteral("\\b(rowid|ROWID)\\b"))},
        {QStringLiteral("ifnull"), QRegularExpression(QStringLiteral("\\bifnull\\b"), anyCase)},
        {QStringLiteral("last_insert_rowid"), QRegularExpression(QStringLiteral("last_insert_rowid"), anyCase)},
        {QStringLiteral("COLLATE RTRIM"), QRegularExpression(QStringLiteral("\\bcollate\\s+rtrim\\b"), anyCase)},
    };
    return words;
}

// Everything but the seam itself, the tests (which look at the engine on purpose), prose and
// what a build leaves.
bool outsideTheCheck(const QString& relativePath)
{
    // Only the first path component is tested: "database/Dialect.h", "build-debug/x.cpp" and
    // ".git/config" are skipped, but "reports/database/x.cpp" is still scanned, and `(/|$)` keeps
    // "databases/x.cpp" in the check.
    static const QRegularExpression skipped(QStringLiteral("^(database|tests|docs|build[^/]*|\\.[^/]*)(/|$)"));
    return skipped.match(relativePath).hasMatch();
}

bool isText(const QString& path)
{
    static const QStringList kinds{QStringLiteral("cpp"), QStringLiteral("h"),   QStringLiteral("py"),
                                   QStringLiteral("rpt"), QStringLiteral("txt"), QStringLiteral("sh"),
                                   QStringLiteral("xml"), QStringLiteral("sql")};
    // The suffix is the text after the last dot, compared in any case, so "A.CPP" counts; a name
    // without a dot has an empty suffix and is passed over.
    return kinds.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// "file:line: word" for every place an engine word appears under `root`.
QStringList engineWordsUnder(const QString& root)
{
    QStringList found;
    const QDir rootDir(root);
    // Directories are not pruned here, so a skipped tree is still walked and each of its files is
    // turned away by its relative path.
    QDirIterator files(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The relative path, with '/' separators, serves both the skip rule and the report.
        const QString relative = rootDir.relativeFilePath(path);
        if (outsideTheCheck(relative) || !isText(path))
            continue;
        QFile file(path);
        // A file that cannot be opened is passed over without a finding.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // Lines are reported as i + 1, counting from one; the empty piece after a final newline
        // matches no word.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        // Every word is tried on every line, so a line holding two words yields two entries, in
        // the order of engineWords.
        for (int i = 0; i < lines.size(); ++i)
            for (const auto& [word, pattern] : engineWords())
                if (pattern.match(lines.at(i)).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(relative).arg(i + 1).arg(word);
    }
    return found;
}

} // namespace

// Two slots try the scanner on small trees built for the purpose; the third runs it on the real
// source tree.
class TestEngineSeam : public QObject {
    Q_OBJECT
private slots:
    void wordsAreFoundWhereTheyAre_data();
    void wordsAreFoundWhereTheyAre();
    void nothingOutsideTheSeamSpellsTheEngine();
};

// The check itself must see each word as SQL writes it, and only there.
void TestEngineSeam::wordsAreFoundWhereTheyAre_data()
{
    // Each row is one source line and the single word it must report, or an empty word for a line
    // that must report nothing.
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::newRow("pragma") << "q.exec(\"PRAGMA cache_size = 1\");"
                            << "PRAGMA";
    QTest::newRow("lower-case pragma") << "pragma optimize"
                                       << "PRAGMA";
    QTest::newRow("C++ pragma") << "#pragma once" << QString();
    QTest::newRow("catalogue") << "select name from sqlite_master"
                               << "sqlite_";
    QTest::newRow("write lock") << "begin  immediate"
                                << "BEGIN IMMEDIATE";
    QTest::newRow("row id") << "delete from t where rowid = 1"
                            << "rowid";
    // rowId mixes its case, so the case-sensitive rowid pattern passes it by.
    QTest::newRow("a member named rowId") << "qint64 rowId(int row) const;" << QString();
    QTest::newRow("ifnull") << "trim(IFNULL(a, ''))"
                            << "ifnull";
    // coalesce is no engine word, so the line stays clean.
    QTest::newRow("coalesce") << "trim(coalesce(a, ''))" << QString();
    QTest::newRow("new row id") << "select last_insert_rowid()"
                                << "last_insert_rowid";
    QTest::newRow("collation") << "k TEXT collate RTRIM"
                               << "COLLATE RTRIM";
}

void TestEngineSeam::wordsAreFoundWhereTheyAre()
{
    QFETCH(QString, line);
    QFETCH(QString, word);
    // The temporary directory is removed when the test ends.
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("reports")));
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("database")));
    // The same line goes into database/, which must be skipped, and into reports/, which must be
    // scanned, so one comparison checks both the hit and the skip.
    for (const char* file : {"reports/a.cpp", "database/a.cpp"}) {
        QFile out(root.filePath(QLatin1String(file)));
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The leading comment line puts the tested line second, so a hit reads ":2".
        out.write("// first line\n" + line.toUtf8() + '\n');
    }
    const QStringList found = engineWordsUnder(root.path());
    // Exactly one entry from reports/ is expected; a second hit from database/ or a second word
    // fails the comparison.
    QCOMPARE(found, word.isEmpty() ? QStringList() : QStringList{QStringLiteral("reports/a.cpp:2: ") + word});
}

void TestEngineSeam::nothingOutsideTheSeamSpellsTheEngine()
{
    const QString root = QStringLiteral(QOR_SOURCE_DIR);
    // Without this guard, a root that is not the source tree would scan to nothing and pass; the
    // message shows the root.
    QVERIFY2(QFileInfo(root + QStringLiteral("/database/Dialect.h")).isFile(), qPrintable(root));
    const QStringList found = engineWordsUnder(root);
    QVERIFY2(found.isEmpty(),
             qPrintable(QStringLiteral("an engine's own SQL outside database/:\n") + found.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestEngineSeam)
#include "tst_engineseam.moc"
