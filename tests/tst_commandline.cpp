// A setup program's parameters cut into arguments by the Windows rules.

#include "platform/shell/commandline.h"

#include <QTest>

// Feeds parameter strings to splitWindowsParameters and compares the pieces with an expected text.
// Qt Test runs windowsRules_data first to fill a table, then windowsRules once for each row. Each
// row passes as UTF-8 into the splitter, and the arguments that come back are bracketed and joined
// into one string, so a single comparison covers their number, order and content. A row that
// expects "error" wants no result at all, which differs from an empty list.
class tst_CommandLine : public QObject
{
    Q_OBJECT
private slots:
    void windowsRules_data();
    void windowsRules();
};

void tst_CommandLine::windowsRules_data()
{
    // The arguments joined by "|" and each enclosed in <>, or "error" for none.
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("arguments");
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("blanks alone") << " \t "
                                  << "";
    QTest::newRow("words") << "/S /lang=de"
                           << "</S>|</lang=de>";
    QTest::newRow("blanks and tabs around") << "  a \t b  "
                                            << "<a>|<b>";
    QTest::newRow("quoted blanks") << "\"abc\" d e"
                                   << "<abc>|<d>|<e>";
    QTest::newRow("quotes inside a word") << "a\\\\\\b d\"e f\"g h"
                                          << "<a\\\\\\b>|<de fg>|<h>";
    // Three backslashes before a quote halve to one, and the odd one left over makes the quote
    // plain text, so the next blank still splits.
    QTest::newRow("odd backslashes before a quote") << "a\\\\\\\"b c d"
                                                    << "<a\\\"b>|<c>|<d>";
    QTest::newRow("even backslashes before a quote") << "a\\\\\\\\\"b c\" d e"
                                                     << "<a\\\\b c>|<d>|<e>";
    // The brackets tell one empty argument, "<>", from no arguments, which join to an empty
    // string.
    QTest::newRow("empty argument") << "\"\""
                                    << "<>";
    QTest::newRow("empty among others") << "\"a b\" \"\" c"
                                        << "<a b>|<>|<c>";
    // Inside quotes a doubled quote gives one quote character and the quoted stretch goes on; the
    // last single quote closes it.
    QTest::newRow("two quotes inside quotes") << "\"say \"\"hi\"\"\""
                                              << "<say \"hi\">";
    QTest::newRow("folder with a trailing backslash") << "\"C:\\Program Files\\\\\" /q"
                                                      << "<C:\\Program Files\\>|</q>";
    QTest::newRow("backslashes not before a quote") << "C:\\a\\\\b\\"
                                                    << "<C:\\a\\\\b\\>";
    QTest::newRow("unquoted blank splits a path") << "/D=C:\\Program Files\\X"
                                                  << "</D=C:\\Program>|<Files\\X>";
    QTest::newRow("UTF-8 kept") << "/name=\"Müller GmbH\""
                                << "</name=Müller GmbH>";
    QTest::newRow("shell characters are text") << "$(x);y|z `w` *"
                                               << "<$(x);y|z>|<`w`>|<*>";
    QTest::newRow("open quote") << "\"abc"
                                << "error";
    QTest::newRow("open quote after a word") << "a \"b c"
                                             << "error";
    // The doubled quote after b is text and does not close, so the stretch opened after a runs to
    // the end.
    QTest::newRow("open quote after doubled quotes") << "a\"b\"\" c d"
                                                     << "error";
    QTest::newRow("escaped quote opens nothing") << "a\\\"b"
                                                 << "<a\"b>";
}

void tst_CommandLine::windowsRules()
{
    QFETCH(QString, parameters);
    QFETCH(QString, arguments);
    const auto split = splitWindowsParameters(parameters.toStdString());
    if (arguments == "error") {
        QVERIFY(!split);
        return;
    }
    // QVERIFY returns from the slot when it fails, so the loop below never dereferences a missing
    // result.
    QVERIFY(split);
    QStringList got;
    for (const std::string &argument : *split)
        got << "<" + QString::fromStdString(argument) + ">";
    QCOMPARE(got.join(u'|'), arguments);
}

QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
