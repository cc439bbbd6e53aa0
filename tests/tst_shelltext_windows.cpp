// The Windows shell's texts, built and run on Linux: what ShellExecuteW is handed for a
// request (the path with "\" separators, an address percent-encoded so that it stays one
// argument), the names no Windows file can have, Windows' limits on a command line and an
// address, and the bytes made UTF-16 by the rule the screen uses. The long texts of a hostile
// disc (tens of kilobytes, a megabyte) run here too, so the sanitizer build sees every byte
// this code writes for them.

#include "platform/shell/shelltext_windows.h"
#include "platform/text/bytes.h"

#include <QtTest>

// Byte texts go through shellText and whole requests through windowsShellCall, and the UTF-16
// results are compared as QStrings; nothing is started. An accepted request has Problem::None and
// carries the converted file, folder and parameters. A refused one carries a problem, a failure
// code and three empty texts. Rows at the limits are built from kMaxCommandLine and kMaxAddress,
// so they stay on the edge if those constants change.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(ShellStart::Problem)

namespace {

// The length is passed along, so an unexpected NUL inside the text would show up in the comparison
// instead of ending it early.
QString fromUtf16(const std::u16string &text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Takes the folder before the parameters because more rows need one, while ShellRequest lists the
// parameters first; the swap happens here. The show command is 5 throughout.
ShellRequest request(const std::string &file, const std::string &directory = "", const std::string &parameters = "")
{
    return ShellRequest {file, parameters, directory, 5};
}

} // namespace

// Each test has a partner ending in _data, which Qt Test calls first to fill the rows. The slots
// share no members, so their order does not matter.
class tst_ShellTextWindows : public QObject
{
    Q_OBJECT

private slots:
    void readsBytesAsTheScreenDoes_data();
    void readsBytesAsTheScreenDoes();
    void handsOnWhatWindowsCanStart_data();
    void handsOnWhatWindowsCanStart();
    void refusesWhatNamesNoFileOrIsTooLong_data();
    void refusesWhatNamesNoFileOrIsTooLong();
};

void tst_ShellTextWindows::readsBytesAsTheScreenDoes_data()
{
    QTest::addColumn<std::string>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << std::string("D:/setup.exe") << QStringLiteral("D:/setup.exe");
    QTest::newRow("utf-8") << std::string("caf\xC3\xA9 \xE6\x97\xA5") << QStringLiteral(u"café 日");
    // Four bytes for one character, U+1F600, which becomes a pair of two UTF-16 units.
    QTest::newRow("utf-8 beyond the BMP") << std::string("\xF0\x9F\x98\x80") << QStringLiteral(u"\U0001F600");
    // 0xE9 followed by a blank is not valid UTF-8, so the entire text is read as windows-1252,
    // where 0x80 is the euro sign and 0x96 the en dash.
    QTest::newRow("windows-1252") << std::string("caf\xE9 \x80\x96") << QStringLiteral(u"café €–");
    // windows-1252 has no character for 0x81; the byte keeps its value as U+0081 instead of being
    // dropped or replaced.
    QTest::newRow("1252 unassigned byte") << std::string("a\x81") << QStringLiteral(u"a\u0081");
    // A lenient decoder would read C0 AF as "/" and so produce a path separator the bytes do not
    // properly encode. It must come out as two ordinary characters.
    QTest::newRow("overlong is 1252") << std::string("\xC0\xAF") << QStringLiteral(u"À¯");
    // Decoded as UTF-8 these bytes would give U+D800, half of a surrogate pair, which is no
    // character on its own.
    QTest::newRow("surrogate is 1252") << std::string("\xED\xA0\x80") << QStringLiteral(u"í\u00A0€");
    QTest::newRow("above U+10FFFF is 1252") << std::string("\xF4\x90\x80\x80") << QStringLiteral(u"ô\u0090€€");
    // One incomplete sequence at the end changes the reading of the full text: E6 97 lacks its
    // third byte, so they become æ and the em dash.
    QTest::newRow("cut sequence is 1252") << std::string("ab\xE6\x97") << QStringLiteral(u"abæ\u2014");
}

void tst_ShellTextWindows::readsBytesAsTheScreenDoes()
{
    QFETCH(std::string, bytes);
    QFETCH(QString, text);
    // Compared with the written-out text first, so that a mistake common to shellText and
    // toDisplay does not pass unnoticed.
    QCOMPARE(fromUtf16(shellText(bytes)), text);
    // One rule: what the shell is handed is what the window shows.
    QCOMPARE(fromUtf16(shellText(bytes)), toDisplay(bytes));
}

void tst_ShellTextWindows::handsOnWhatWindowsCanStart_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<bool>("address");
    QTest::addColumn<QString>("handedFile");
    QTest::addColumn<QString>("handedDirectory");
    // "D:/" and ".exe" take 7 units, so the file has kMaxCommandLine - 3, and two quotes and the
    // NUL bring the line to exactly kMaxCommandLine.
    const std::string longest(kMaxCommandLine - 3 - 7, 'a'); // the quotes and the NUL complete the line
    const std::string longestAddress = "http://x.example/" + std::string(kMaxAddress - 17, 'a');
    std::string cjk = "D:/";
    // Each character takes three bytes but one UTF-16 unit: with "D:/" that is 36,003 bytes and
    // 12,003 units. The row is accepted only if the limit counts units.
    for (int i = 0; i < 12000; ++i)
        cjk += "\xE6\x97\xA5";
    // clang-format off
    QTest::newRow("setup program")
        << std::string("D:/disc/tools/setup.exe") << std::string("D:/disc/tools/") << false
        << QStringLiteral("D:\\disc\\tools\\setup.exe") << QStringLiteral("D:\\disc\\tools\\");
    QTest::newRow("document, no folder")
        << std::string("D:/disc/docs/read me.txt") << std::string() << false
        << QStringLiteral("D:\\disc\\docs\\read me.txt") << QString();
    // An existing escape such as %41 stays as it is; encoding its percent sign again would change
    // the address.
    QTest::newRow("web address as it stands")
        << std::string("https://example.com/a/b?x=1&y=%41#top") << std::string() << true
        << QStringLiteral("https://example.com/a/b?x=1&y=%41#top") << QString();
    // A raw quote would end the quoted argument and turn --evil into one of its own. As %22 and
    // %20 the text stays in one piece.
    QTest::newRow("quote and blanks in an address")
        << std::string("http://x.example/\" --evil \"y") << std::string() << true
        << QStringLiteral("http://x.example/%22%20--evil%20%22y") << QString();
    // Tab, CR, LF and 0x7F become %09, %0D, %0A and %7F, while "@", "?" and "=" keep their meaning
    // in the address.
    QTest::newRow("control characters in an address")
        << std::string("mailto:a@example.com?subject=a\tb\r\nc\x7F") << std::string() << true
        << QStringLiteral("mailto:a@example.com?subject=a%09b%0D%0Ac%7F") << QString();
    // The c is written as \x63 because a plain c after \xBC would be read as another hex digit of
    // that escape. The ü is handed on as a character, not percent-encoded.
    QTest::newRow("non-ASCII address")
        << std::string("http://b\xC3\xBC\x63her.example/") << std::string() << true
        << QStringLiteral(u"http://bücher.example/") << QString();
    QTest::newRow("address of the longest length")
        << longestAddress << std::string() << true << QString::fromStdString(longestAddress) << QString();
    QTest::newRow("command line of the longest length")
        << "D:/" + longest + ".exe" << std::string() << false
        << QString::fromStdString("D:\\" + longest + ".exe") << QString();
    QTest::newRow("36,000 bytes, 12,000 UTF-16 units")
        << cjk << std::string() << false << QString::fromUtf8(cjk).replace(u'/', u'\\') << QString();
    // clang-format on
}

void tst_ShellTextWindows::handsOnWhatWindowsCanStart()
{
    QFETCH(std::string, file);
    QFETCH(std::string, directory);
    QFETCH(bool, address);
    QFETCH(QString, handedFile);
    QFETCH(QString, handedDirectory);
    // A setup's parameters go to the shell as written, slashes and quotes alike (not beside
    // the rows at the length limit).
    const std::string parameters
        = address || file.size() > 1000 ? std::string() : "/S \"/D=C:\\Program Files\\\\\" caf\xC3\xA9";
    // The two backslashes before the closing quote stand for one under Windows' quoting rules, so
    // the quote still closes and the parameters count as balanced.
    const WindowsShellCall call = windowsShellCall(request(file, directory, parameters), address);
    // Checked first, so a row refused by mistake reports its problem rather than an empty file
    // name.
    QCOMPARE(call.problem, ShellStart::Problem::None);
    QCOMPARE(fromUtf16(call.file), handedFile);
    QCOMPARE(fromUtf16(call.directory), handedDirectory);
    QCOMPARE(fromUtf16(call.parameters), QString::fromStdString(parameters));
}

void tst_ShellTextWindows::refusesWhatNamesNoFileOrIsTooLong_data()
{
    QTest::addColumn<std::string>("file");
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<std::string>("parameters");
    QTest::addColumn<bool>("address");
    QTest::addColumn<ShellStart::Problem>("problem");
    QTest::addColumn<int>("failure");
    using P = ShellStart::Problem;
    const int notFound = ShellResult::FileNotFound;
    // The same length as in the accepted rows, where it just fits; the rows below add to it or
    // exchange part of it.
    const std::string longest(kMaxCommandLine - 3 - 7, 'a');
    // 3 + 32,762 + 4 units: fits as 16,388 characters, not as 32,769 units.
    std::string emoji = "D:/";
    for (int i = 0; i < 16381; ++i)
        emoji += "\xF0\x9F\x98\x80";
    emoji += ".exe";
    // clang-format off
    QTest::newRow("quote and arguments in a setup name")
        << std::string("D:/disc/setup.exe\" /evil \"x") << std::string("D:/disc/setup.exe\" /") << std::string() << false << P::Missing << notFound;
    // Placed between quotes, this name would end at its own quote and the rest would be read as
    // arguments. It is refused, not escaped, since no Windows file name can hold a quote.
    QTest::newRow("command processor named with a quote")
        << std::string("C:/Windows/System32/cmd.exe\" /c \"calc") << std::string() << std::string() << false << P::Missing << notFound;
    // One row for each character, named by its code, such as "name holding 0x3c" for "<". The cast
    // to unsigned char keeps the code from turning negative where char is signed.
    for (const char c : std::string("<>|*?\x01\t\x1F")) {
        QTest::addRow("name holding 0x%02x", int(static_cast<unsigned char>(c)))
            << "D:/disc/set" + std::string(1, c) + "up.exe" << std::string("D:/disc/") << std::string() << false << P::Missing << notFound;
    }
    // One quote opens and none closes, which has its own problem and the code BadFormat.
    QTest::newRow("parameters with an open quote")
        << std::string("D:/disc/setup.exe") << std::string("D:/disc/") << std::string("/S \"/D=C:\\x") << false << P::OpenQuote << int(ShellResult::BadFormat);
    // A bad folder gives PathNotFound, whereas a bad file name gives FileNotFound.
    QTest::newRow("folder holding a quote")
        << std::string("D:/disc/setup.exe") << std::string("D:/disc\"/") << std::string() << false << P::Missing << int(ShellResult::PathNotFound);
    QTest::newRow("empty name")
        << std::string() << std::string() << std::string() << false << P::Missing << notFound;
    QTest::newRow("command line one beyond")
        << "D:/" + longest + "a.exe" << std::string() << std::string() << false << P::TooLong << notFound;
    // The name is two characters shorter and "/q" takes them up again, so the line is too long
    // only because the blank between name and parameters counts as well.
    QTest::newRow("parameters count in the command line")
        << "D:/" + longest.substr(2) + ".exe" << std::string() << std::string("/q") << false << P::TooLong << notFound;
    QTest::newRow("characters beyond the BMP count two units")
        << emoji << std::string() << std::string() << false << P::TooLong << notFound;
    QTest::newRow("33,000-character setup name")
        << "D:/disc/" + std::string(33000, 's') + ".exe" << std::string("D:/disc/") << std::string() << false << P::TooLong << notFound;
    QTest::newRow("33,000-character document name")
        << "D:/disc/" + std::string(33000, 'd') + ".txt" << std::string() << std::string() << false << P::TooLong << notFound;
    // 17 + kMaxAddress - 16 is one character more than kMaxAddress.
    QTest::newRow("address one beyond")
        << "http://x.example/" + std::string(kMaxAddress - 16, 'a') << std::string() << std::string() << true << P::TooLong << notFound;
    // As written, 17 + kMaxAddress / 3 characters would fit. Each quote becomes the three
    // characters %22, which takes the result past kMaxAddress, so the limit applies to the encoded
    // text.
    QTest::newRow("address beyond once encoded")
        << "http://x.example/" + std::string(kMaxAddress / 3, '"') << std::string() << std::string() << true << P::TooLong << notFound;
    // The one accepted row in this table: 2,017 characters stay within the limit, with no problem
    // and failure 0.
    QTest::newRow("2,000-character web address")
        << "http://x.example/" + std::string(2000, 'w') << std::string() << std::string() << true << P::None << 0;
    QTest::newRow("60 KB mail address")
        << "mailto:" + std::string(60 * 1024, 'm') + "@example.com" << std::string() << std::string() << true << P::TooLong << notFound;
    QTest::newRow("1 MB web address")
        << "http://x.example/" + std::string(1024 * 1024, 'w') << std::string() << std::string() << true << P::TooLong << notFound;
    // Encoding would triple this to 3 MB of %20, so the row covers growth as well as length.
    QTest::newRow("1 MB of blanks in an address")
        << "http://x.example/" + std::string(1024 * 1024, ' ') << std::string() << std::string() << true << P::TooLong << notFound;
    // clang-format on
}

void tst_ShellTextWindows::refusesWhatNamesNoFileOrIsTooLong()
{
    QFETCH(std::string, file);
    QFETCH(std::string, directory);
    QFETCH(std::string, parameters);
    QFETCH(bool, address);
    QFETCH(ShellStart::Problem, problem);
    QFETCH(int, failure);
    const WindowsShellCall call = windowsShellCall(request(file, directory, parameters), address);
    QCOMPARE(call.problem, problem);
    QCOMPARE(call.failure, failure);
    // A refused call must leave nothing that could still be passed on. For the accepted address,
    // the handed text has to respect the limit after encoding.
    if (problem != ShellStart::Problem::None)
        QVERIFY(call.file.empty() && call.parameters.empty() && call.directory.empty());
    else
        QVERIFY(call.file.size() <= kMaxAddress);
}

QTEST_GUILESS_MAIN(tst_ShellTextWindows)
#include "tst_shelltext_windows.moc"
