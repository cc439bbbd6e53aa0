// The reader's language: tags from locales and the environment, the choice among a disc's
// languages, the direction of a language, and the table of the launcher's words.

#include "platform/text/languages.h"
#include "platform/text/translations.h"

#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>

using Strings = std::vector<std::string>;
Q_DECLARE_METATYPE(Strings)

namespace {

// Empty parts are dropped, so "" gives an empty list and not a list with one empty tag. The
// "nothing preferred" row of choice_data needs this to mean a reader with no languages at all.
Strings split(const char *list)
{
    Strings out;
    for (const QString &part : QString::fromUtf8(list).split(u' ', Qt::SkipEmptyParts))
        out.push_back(part.toStdString());
    return out;
}

// The reverse of split: an empty list becomes an empty string, which is how a row expects that no
// language was found. The order of the tags is kept, so comparing the joined text also checks the
// order of preference.
QString joined(const Strings &tags)
{
    QStringList out;
    for (const std::string &tag : tags)
        out << QString::fromStdString(tag);
    return out.join(u' ');
}

// The key a caption's "&" marks, upper-cased; empty when it marks none or more than one.
QString accessKey(std::string_view caption)
{
    // The length is passed along because a string_view need not end in a zero byte.
    const QString text = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    const qsizetype at = text.indexOf(u'&');
    // A "&" as the last character marks nothing, as no key follows it, and a doubled "&&" counts
    // as more than one. So "安裝(&I)" gives "I", while "End&" and "a&&b" both give an empty key.
    if (at < 0 || at + 1 >= text.size() || text.indexOf(u'&', at + 1) >= 0)
        return {};
    // Upper case makes "&i" and "&I" the same key, so two captions that differ only in case still
    // clash when buttonsKeepTheirAccessKeys collects them.
    return text.mid(at + 1, 1).toUpper();
}

} // namespace

// Qt Test runs the slots in the order declared here, and runs a test once for each row its _data
// slot adds. The last two tests change the language that Translated reads, which outlives a single
// test, so they set it before reading and put English back at the end.
class tst_Languages : public QObject
{
    Q_OBJECT
private slots:
    void tagFromLocale_data();
    void tagFromLocale();
    void preferredFromEnvironment_data();
    void preferredFromEnvironment();
    void choice_data();
    void choice();
    void direction_data();
    void direction();
    void everyTranslationHasEveryText();
    void buttonsKeepTheirAccessKeys();
    void wordsFollowTheLanguage_data();
    void wordsFollowTheLanguage();
    void argumentIsInsertedAsItStands();
};

// A locale name becomes a tag by dropping everything from the code set or modifier on and turning
// "_" into "-": "de_DE.ISO-8859-15@euro" gives "de-DE". C and POSIX name no language, so they give
// an empty tag, with or without a code set.
void tst_Languages::tagFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tag");
    QTest::newRow("language and country") << "ja_JP.UTF-8"
                                          << "ja-JP";
    QTest::newRow("modifier") << "sr_RS@latin"
                              << "sr-RS";
    QTest::newRow("code set and modifier") << "de_DE.ISO-8859-15@euro"
                                           << "de-DE";
    QTest::newRow("language alone") << "de"
                                    << "de";
    QTest::newRow("C") << "C"
                       << "";
    QTest::newRow("C with a code set") << "C.UTF-8"
                                       << "";
    QTest::newRow("POSIX") << "POSIX"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Languages::tagFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, tag);
    QCOMPARE(QString::fromStdString(languageTagFromLocale(locale.toStdString())), tag);
}

void tst_Languages::preferredFromEnvironment_data()
{
    // The environment as "NAME=value" words; the languages preferred, in order.
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("preferred");
    QTest::newRow("LANG alone") << "LANG=ja_JP.UTF-8"
                                << "ja-JP";
    QTest::newRow("LC_ALL before LANG") << "LC_ALL=de_DE.UTF-8 LANG=fr_FR.UTF-8"
                                        << "de-DE";
    QTest::newRow("LC_MESSAGES before LANG") << "LC_MESSAGES=es_ES.UTF-8 LANG=fr_FR.UTF-8"
                                             << "es-ES";
    // LC_ALL outranks LC_MESSAGES, which outranks LANG. Only the first one set counts: es-ES does
    // not follow it-IT as a second choice.
    QTest::newRow("LC_ALL before LC_MESSAGES") << "LC_ALL=it_IT LC_MESSAGES=es_ES"
                                               << "it-IT";
    // LANGUAGE is a list split at colons. Its entries come first and the locale's own language is
    // added after them as the last resort.
    QTest::newRow("LANGUAGE first, then the locale") << "LANGUAGE=pt_BR:pt LANG=de_DE.UTF-8"
                                                     << "pt-BR pt de-DE";
    // The locale gives "de", which the list already holds, so it is not added a second time: "de
    // en", not "de en de".
    QTest::newRow("LANGUAGE names the locale again") << "LANGUAGE=de:en LANG=de.UTF-8"
                                                     << "de en";
    QTest::newRow("LANGUAGE with empty entries") << "LANGUAGE=:ar::he: LANG=en_US"
                                                 << "ar he en-US";
    QTest::newRow("LANGUAGE ignored in the C locale") << "LANGUAGE=de LANG=C"
                                                      << "";
    // LC_ALL decides the locale here, so POSIX switches off LANGUAGE and LANG=fr_FR is not
    // consulted either.
    QTest::newRow("LANGUAGE ignored in the POSIX locale") << "LANGUAGE=de LC_ALL=POSIX LANG=fr_FR"
                                                          << "";
    QTest::newRow("C.UTF-8") << "LANG=C.UTF-8"
                             << "";
    QTest::newRow("nothing set") << ""
                                 << "";
    // Entries that are no valid tags, "x" and "de-!!", are dropped one by one. The valid "nl"
    // behind them still counts.
    QTest::newRow("not a tag in LANGUAGE") << "LANGUAGE=x:de-!!:nl LANG=nl_BE"
                                           << "nl nl-BE";
}

void tst_Languages::preferredFromEnvironment()
{
    QFETCH(QString, environment);
    QFETCH(QString, preferred);
    std::map<std::string, std::string> values;
    // The name ends at the first "=" and the value is all that follows it. A row's values can hold
    // no spaces, since a space separates the variables.
    for (const QString &entry : environment.split(u' ', Qt::SkipEmptyParts))
        values[entry.section(u'=', 0, 0).toStdString()] = entry.section(u'=', 1).toStdString();
    // The variables are read through this function, so the rows do not depend on the environment
    // the test runs in. A variable that is not set reads as an empty string.
    const Strings tags = preferredLanguagesFrom([&values](const char *name) {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    });
    QCOMPARE(joined(tags), preferred);
}

void tst_Languages::choice_data()
{
    // The tags a disc offers, the reader's in order, and the tag chosen ("" for none).
    QTest::addColumn<QString>("available");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("exact") << "en de ja"
                           << "ja"
                           << "ja";
    // Letter case is ignored in the comparison, but the result is the tag as the disc spells it,
    // "DE".
    QTest::newRow("letter case") << "en DE"
                                 << "de-de"
                                 << "DE";
    QTest::newRow("exact with region") << "en pt pt-BR"
                                       << "pt-BR"
                                       << "pt-BR";
    QTest::newRow("language alone serves a region") << "en de"
                                                    << "de-AT"
                                                    << "de";
    QTest::newRow("a region serves the language") << "en pt-BR"
                                                  << "pt"
                                                  << "pt-BR";
    QTest::newRow("another region of the language") << "en pt-BR"
                                                    << "pt-PT"
                                                    << "pt-BR";
    // The plain language is preferred to a foreign region even when it is listed later: pt-BR
    // comes first here and pt is still chosen.
    QTest::newRow("language alone before another region") << "en pt-BR pt"
                                                          << "pt-PT"
                                                          << "pt";
    // The reader's order decides, not the disc's: de is offered before fr, but fr is asked for
    // first.
    QTest::newRow("first preferred wins") << "en de fr"
                                          << "fr de"
                                          << "fr";
    QTest::newRow("later preferred when the first has none") << "en de fr"
                                                             << "ko fr"
                                                             << "fr";
    QTest::newRow("none") << "en de"
                          << "ja ko"
                          << "";
    QTest::newRow("nothing preferred") << "en de"
                                       << ""
                                       << "";
    // The region stands for a script: TW and HK select Hant, CN selects Hans. The wrong script is
    // listed first in these rows, so taking the first zh tag offered would fail them.
    QTest::newRow("Taiwan reads Traditional") << "zh-Hans zh-Hant"
                                              << "zh-TW"
                                              << "zh-Hant";
    QTest::newRow("Hong Kong reads Traditional") << "zh-Hans zh-Hant"
                                                 << "zh-HK"
                                                 << "zh-Hant";
    QTest::newRow("China reads Simplified") << "zh-Hant zh-Hans"
                                            << "zh-CN"
                                            << "zh-Hans";
    QTest::newRow("script subtag") << "zh-Hans zh-Hant"
                                   << "zh-Hant-TW"
                                   << "zh-Hant";
    QTest::newRow("Chinese alone reads Simplified") << "zh-Hant zh-Hans"
                                                    << "zh"
                                                    << "zh-Hans";
    // Whole subtags are compared, so "d" does not match "de" although "de" begins with it.
    QTest::newRow("a prefix is no language") << "en de"
                                             << "d"
                                             << "";
    QTest::newRow("three-letter language") << "en ckb"
                                           << "ckb-IQ"
                                           << "ckb";
}

void tst_Languages::choice()
{
    QFETCH(QString, available);
    QFETCH(QString, preferred);
    QFETCH(QString, chosen);
    const Strings offered = split(qPrintable(available));
    const int at = chooseLanguage(offered, split(qPrintable(preferred)));
    // chooseLanguage returns an index into the offered tags, negative when none suits, so the sign
    // is tested before the index is used. Comparing the tag and not the index lets a failure show
    // which language was picked.
    QCOMPARE(at < 0 ? QString() : QString::fromStdString(offered[std::size_t(at)]), chosen);
}

// A script subtag outweighs the language: az-Arab runs right to left and ar-Latn left to right.
// Without one the language decides, whatever its region or letter case, and an empty tag counts as
// left to right.
void tst_Languages::direction_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Arabic") << "ar" << true;
    QTest::newRow("Arabic of Egypt") << "ar-EG" << true;
    QTest::newRow("Hebrew") << "he" << true;
    QTest::newRow("Hebrew, old tag") << "iw" << true;
    QTest::newRow("Persian") << "fa-IR" << true;
    QTest::newRow("Urdu") << "UR" << true;
    QTest::newRow("Azerbaijani in Arabic script") << "az-Arab" << true;
    QTest::newRow("Kurdish (Sorani)") << "ckb" << true;
    QTest::newRow("English") << "en" << false;
    QTest::newRow("Japanese") << "ja" << false;
    QTest::newRow("Arabic in Latin script") << "ar-Latn" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_Languages::direction()
{
    QFETCH(QString, tag);
    QFETCH(bool, rightToLeft);
    QCOMPARE(isRightToLeft(tag.toStdString()), rightToLeft);
}

void tst_Languages::everyTranslationHasEveryText()
{
    // English must be the first entry, because the loop below measures each translation's argument
    // places against it.
    const Translation &english = Translations()[0];
    QCOMPARE(english.tag, std::string_view("en"));
    // The languages that must be present. Only their presence is checked, so a further translation
    // may be added without changing this list, but it has to pass the same checks on its texts.
    const QStringList languages {
        "en", "de", "fr", "es", "it", "pt-BR", "nl", "pl", "ru", "tr", "ja", "ko", "zh-Hans", "zh-Hant", "ar", "he"};
    QStringList shipped;
    std::set<std::string_view> tags;
    for (const Translation &t : Translations()) {
        shipped << QString::fromUtf8(t.tag.data(), qsizetype(t.tag.size()));
        // insert reports false when the tag is already in the set, so two translations with one
        // tag fail here.
        QVERIFY2(tags.insert(t.tag).second, t.tag.data());
        QVERIFY(isLanguageTag(t.tag));
        for (std::size_t w = 0; w < kWordsCount; ++w) {
            const std::string_view text = t.words[w];
            const QString where = QStringLiteral("%1, text %2").arg(shipped.last()).arg(w);
            QVERIFY2(!text.empty(), qPrintable(where));
            // Decoding replaces malformed bytes with U+FFFD, so text that is not valid UTF-8 comes
            // back from the round trip changed.
            QVERIFY2(QString::fromUtf8(text.data(), qsizetype(text.size())).toUtf8().toStdString() == text,
                qPrintable(where + ": not UTF-8"));
            // The place of the argument: where English has one, exactly one.
            const bool takesArgument = english.words[w].find("%1") != std::string_view::npos;
            // Fails both ways: when a translation loses the argument English has, and when it has
            // one where English has none.
            QVERIFY2((text.find("%1") != std::string_view::npos) == takesArgument, qPrintable(where));
            // The first and the last "%1" are at the same place when there is exactly one. With
            // none, both searches return npos, so texts without an argument pass as well.
            QVERIFY2(text.find("%1") == text.rfind("%1"), qPrintable(where));
            QVERIFY2(text.find("%2") == std::string_view::npos, qPrintable(where));
        }
    }
    for (const QString &language : languages)
        QVERIFY2(shipped.contains(language), qPrintable(language + " is not shipped"));
}

void tst_Languages::buttonsKeepTheirAccessKeys()
{
    // Each button caption marks one access key, and the four differ; Chinese, Japanese and
    // Korean keep the English keys (I, C, M, A), as their Windows programs do.
    const Words buttons[] = {Words::InstallButton, Words::CloseButton, Words::MoreInfoButton, Words::AboutButton};
    for (const Translation &t : Translations()) {
        const QString tag = QString::fromUtf8(t.tag.data(), qsizetype(t.tag.size()));
        // A set keeps equal keys once, so two buttons that share a key leave fewer than four
        // entries.
        QSet<QString> keys;
        for (const Words b : buttons) {
            const QString key = accessKey(t[b]);
            QVERIFY2(!key.isEmpty(), qPrintable(tag + ": " + QString::fromUtf8(t[b].data(), qsizetype(t[b].size()))));
            keys.insert(key);
        }
        QVERIFY2(keys.size() == 4, qPrintable(tag + ": two buttons share a key"));
        if (tag == "en" || tag == "ja" || tag == "ko" || tag.startsWith("zh"))
            QCOMPARE(keys, (QSet<QString> {"I", "C", "M", "A"}));
        // The captions other than the buttons' mark none.
        for (const Words w : {Words::WindowCaption, Words::AboutCaption, Words::OkButton, Words::InformationCaption})
            QVERIFY2(t[w].find('&') == std::string_view::npos, qPrintable(tag));
    }
}

// The tag is matched to a translation by language, region and script, as the rows for de-AT, zh-TW
// and zh-CN show. Where nothing matches, as for "sw" or an empty tag, the words are English and
// not empty.
void tst_Languages::wordsFollowTheLanguage_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("install");
    QTest::newRow("English") << "en"
                             << "&Install";
    QTest::newRow("English of the US") << "en-US"
                                       << "&Install";
    QTest::newRow("German of Austria") << "de-AT"
                                       << "&Installieren";
    QTest::newRow("Portuguese") << "pt"
                                << "&Instalar";
    QTest::newRow("Japanese") << "JA"
                              << "インストール(&I)";
    QTest::newRow("Chinese of Taiwan") << "zh-TW"
                                       << "安裝(&I)";
    QTest::newRow("Chinese of China") << "zh-CN"
                                      << "安装(&I)";
    QTest::newRow("no translation: English") << "sw"
                                             << "&Install";
    QTest::newRow("empty: English") << ""
                                    << "&Install";
}

void tst_Languages::wordsFollowTheLanguage()
{
    QFETCH(QString, tag);
    QFETCH(QString, install);
    setWordsLanguage(tag.toStdString());
    QCOMPARE(QString::fromStdString(Translated(Words::InstallButton)), install);
    setWordsLanguage("en");
}

void tst_Languages::argumentIsInsertedAsItStands()
{
    setWordsLanguage("en");
    QCOMPARE(Translated(Words::CatalogueMissing, "/media/disc/install.lis"),
        std::string("file /media/disc/install.lis does not exist. Exiting!"));
    // The inserted path is not searched for places again, so a file name that itself contains
    // "%1%2" appears unchanged.
    QCOMPARE(Translated(Words::CannotOpenFile, "/d/%1%2.bmp"), std::string("Cannot open file /d/%1%2.bmp"));
    setWordsLanguage("ja");
    QCOMPARE(Translated(Words::CannotOpenFile, "/d/a.bmp"), std::string("ファイル /d/a.bmp を開けません"));
    setWordsLanguage("en");
    // The words of another language for its fonts, without their access keys, leave the words in use.
    const std::string german = wordsText("de-AT");
    // de-AT is served by the German words. The captions follow one another separated by spaces,
    // and the space after "Info" makes the match end at a whole word.
    QVERIFY(german.find("Installieren Schließen Weitere Infos Info ") != std::string::npos);
    QVERIFY(german.find('&') == std::string::npos);
    // Still English after wordsText was asked for German: reading another language's words must
    // not switch the one set by setWordsLanguage.
    QCOMPARE(Translated(Words::InstallButton), std::string("&Install"));
}

// Runs the tests without creating an application object, so nothing tested here may rely on one.
QTEST_APPLESS_MAIN(tst_Languages)
#include "tst_languages.moc"
