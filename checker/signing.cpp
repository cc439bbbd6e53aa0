/*
 * Reads and makes Authenticode signatures by running osslsigncode and openssl and picking values
 * out of their printed text. readSignature() works alone: it runs a verify and turns the output
 * into a Signature. Signer works in two steps: prepare() checks the certificate, writes the
 * password and trusted-certificate files and remembers the serial number, and sign() relies on all
 * of these, so it may be called only after prepare() has returned an empty string. sign() writes a
 * signed copy, passes it through readSignature(), compares the serial with the remembered one and
 * only then puts the copy in the program's place. Errors travel as text, and an empty string means
 * success.
 */
#include "checker/signing.h"

#include "checker/runprogram.h"
#include "checker/terminaltext.h"
#include "platform/shell/shell_linux.h"

#include <QList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A file from a disc could keep osslsigncode busy: its reading ends after this long.
constexpr int VerifyTimeoutMs = 120 * 1000;

// Where Debian keeps the roots it trusts (ca-certificates); osslsigncode's default too.
constexpr const char *SystemRoots = "/etc/ssl/certs/ca-certificates.crt";

std::string onPath(const char *name)
{
    // An unset PATH is passed on as an empty string, not as a null pointer. Callers take an empty
    // result to mean that the tool is not installed.
    const char *path = std::getenv("PATH");
    return findOnPath(name, path ? path : "");
}

std::string firstLine(const QByteArray &text)
{
    // Reduces a tool's output to its first line that is not blank, so that it fits in the
    // parentheses of a one-line message. Blank output gives an empty string.
    for (const QByteArray &line : text.split('\n')) {
        if (!line.trimmed().isEmpty())
            return line.trimmed().toStdString();
    }
    return {};
}

// What follows "key" on the first line that starts with it (blanks around both ignored).
std::string valueAfter(const QByteArray &text, const char *key)
{
    // Lines are trimmed before the comparison, so indented fields match too: with the key
    // "serial=", the line "  serial=0A1B" gives "0A1B". A missing key and a key with nothing after
    // it both give an empty string, and callers can't tell them apart.
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().toStdString();
    }
    return {};
}

// A serial number as both tools print it, compared without leading zeros or letter case.
std::string normalSerial(std::string serial)
{
    for (char &c : serial)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "00ab12" becomes "AB12" and "000" becomes "0". Empty input also gives "0", so the result is
    // never empty.
    const std::size_t first = serial.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : serial.substr(first);
}

// The common name in a subject as osslsigncode prints it, "/CN=Jörg M\xC3\xBCller/O=A\/B":
// "/" between the parts, "\/" within one, other bytes as \xHH. The whole subject when it has
// no common name.
std::string commonName(const std::string &subject)
{
    // Starts with one empty part so that back() is valid from the first character. "/CN=A\/B/O=C"
    // ends as three parts: an empty one, "CN=A/B" and "O=C".
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < subject.size(); ++i) {
        const char c = subject[i];
        // This must be tested before the plain backslash case, which would turn "\xC3" into the
        // letters "xC3". The bound i + 3 makes sure that both hex digits exist.
        if (c == '\\' && i + 3 < subject.size() && subject[i + 1] == 'x' && std::isxdigit(subject[i + 2])
            && std::isxdigit(subject[i + 3])) {
            // Each escape adds one raw byte, so "\xC3\xBC" puts the two UTF-8 bytes of "ü" side by
            // side. Skipping 3 here and 1 in the loop steps over the four characters of the
            // escape.
            parts.back() += static_cast<char>(std::stoi(subject.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else if (c == '\\' && i + 1 < subject.size()) {
            parts.back() += subject[++i];
        } else if (c == '/') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    // The parts are already unescaped here, so a "/CN=" inside another field, written "\/CN=",
    // does not start a part and can't be taken for the name.
    for (const std::string &part : parts) {
        if (part.compare(0, 3, "CN=") == 0)
            return escapedText(part.substr(3));
    }
    return escapedText(subject);
}

// "2026-12-18 05:27:00Z" (openssl's ISO 8601 dates) as a time; -1 when it is not one.
std::time_t isoTime(const std::string &text)
{
    std::tm parts {};
    char zone = 0;
    // All seven fields must be read, the last being the zone letter, so a date without a time or
    // without "Z" is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
            &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone)
            != 7
        || zone != 'Z')
        return -1;
    // std::tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11. timegm
    // then reads the fields as UTC, where mktime would apply the local time zone.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return timegm(&parts);
}

// Writes `bytes` as a new file of mode 0600 (O_EXCL: never through a file someone put there).
bool writePrivateFile(const std::string &path, const std::string &bytes)
{
    // The mode is given at creation, so the file is never readable by others, not even for a
    // moment. A path that already exists makes the open fail.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    // write() may take only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated; any other failure leaves `done` short, which the return value
    // reports.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // close() comes first so that it runs after a short write too, and its own failure counts
    // because some file systems report a write error only then.
    return ::close(fd) == 0 && done == bytes.size();
}

// The password: the first line of the named file (without its line end), else the
// environment's. False, with `problem`, when there is none or the file cannot be read.
bool passwordOf(const SigningOptions &options, std::string &password, std::string &problem)
{
    // A named password file wins over the environment. passwordGiven tells an empty password from
    // none at all, so an empty one from the environment is accepted.
    if (options.passwordFile.empty()) {
        if (!options.passwordGiven) {
            problem = "--sign-pkcs12 needs the certificate's password: name a file that holds it with "
                      "--sign-password-file, or set the environment variable AUTORUN_SIGN_PASSWORD (a password is "
                      "never taken from the command line)";
            return false;
        }
        password = options.password;
    } else {
        std::ifstream in(options.passwordFile, std::ios::binary);
        if (!in) {
            problem = "cannot read the password file " + options.passwordFile + " (" + std::strerror(errno)
                + "): name a readable file with --sign-password-file";
            return false;
        }
        std::getline(in, password);
        // getline removes only "\n"; a file with Windows line ends would otherwise leave "\r" as
        // part of the password.
        if (!password.empty() && password.back() == '\r')
            password.pop_back();
    }
    return true;
}

} // namespace

Signature readSignature(const std::string &program, const std::string &trusted)
{
    // The state starts as Unread, so the early returns below that fill in only `problem` report an
    // unread file.
    Signature signature;
    const std::string osslsigncode = onPath("osslsigncode");
    if (osslsigncode.empty()) {
        signature.problem = "osslsigncode is not installed (Debian package osslsigncode)";
        return signature;
    }
    QStringList arguments {QStringLiteral("verify"), QStringLiteral("-in"), QString::fromStdString(program)};
    if (!trusted.empty())
        arguments << QStringLiteral("-CAfile") << QString::fromStdString(trusted);
    QByteArray out, err;
    const int status = runProgram(osslsigncode, arguments, &out, &err, {}, VerifyTimeoutMs);
    const QByteArray all = out + '\n' + err;
    // Asked before the digests are looked for, so that a file without a signature isn't reported
    // as one that can't be read.
    if (all.contains("No signature found")) {
        signature.state = Signature::State::Unsigned;
        return signature;
    }
    const std::string current = valueAfter(out, "Current message digest");
    const std::string calculated = valueAfter(out, "Calculated message digest");
    // Only a negative status, meaning that the tool didn't start, crashed or ran out of time,
    // counts as unreadable. A positive one can also come from a changed file or an untrusted
    // chain, which are results to report as long as both digests were printed.
    if (status < 0 || current.empty() || calculated.empty()) {
        signature.problem = "osslsigncode cannot read it (" + firstLine(err.isEmpty() ? out : err) + ")";
        return signature;
    }
    signature.state = Signature::State::Signed;
    // "Current message digest    : 8D7B...": the digest, then (when it differs) "MISMATCH!!!".
    const auto digest = [](const std::string &value) { return value.substr(value.find_first_not_of(": ")); };
    // The key leaves out the colon, so a value looks like ": 8D7B" and the lambda cuts it to
    // "8D7B". A mismatch mark stays in the compared text, where it can't make two different
    // digests equal.
    signature.intact = digest(current) == digest(calculated);
    // valueAfter() takes the first match, so the output is cut to begin at the signer's section;
    // otherwise another certificate's subject or serial could be picked up. Without that section
    // both fields stay empty.
    const qsizetype signer = out.indexOf("Signer's certificate:");
    if (signer >= 0) {
        const QByteArray section = out.mid(signer);
        signature.signer = commonName(valueAfter(section, "Subject:"));
        signature.serial = normalSerial(valueAfter(section, "Serial :"));
    }
    // Kept apart from `intact`: a file can be unchanged since signing while its chain is unknown
    // here, and the state is still Signed.
    signature.chainTrusted = status == 0 && out.contains("Signature verification: ok");
    if (!signature.chainTrusted) {
        signature.chainProblem = valueAfter(out, "Error:");
        if (signature.chainProblem.empty())
            signature.chainProblem = "Signature verification: failed";
    }
    return signature;
}

Signer::~Signer()
{
    // Also runs after a prepare() that stopped halfway; an empty name means that there is no file
    // to remove.
    for (const std::string &file : {m_passwordFile, m_trustedFile}) {
        if (!file.empty())
            ::unlink(file.c_str());
    }
}

std::string Signer::prepare(const SigningOptions &options, const std::string &privateFolder)
{
    m_options = options;
    const std::string &file = options.pkcs12;
    if (::access(file.c_str(), R_OK) != 0 || !std::ifstream(file, std::ios::binary))
        return "cannot read the certificate " + file + " (" + std::strerror(errno)
            + "): name the author's code-signing certificate, a PKCS #12 file (.p12, .pfx), with --sign-pkcs12";
    std::string password;
    std::string problem;
    if (!passwordOf(options, password, problem))
        return problem;
    if (const std::string &url = options.timestamp;
        !url.empty() && url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0)
        return "--sign-timestamp takes the address of a time-stamping server (http:// or https://), not "
            + escapedText(url);
    // Both tools are looked up before the password is written, so a missing one ends the
    // preparation with nothing put in the folder.
    m_osslsigncode = onPath("osslsigncode");
    if (m_osslsigncode.empty())
        return "osslsigncode is not installed (Debian package osslsigncode): it signs autorun.exe";
    const std::string openssl = onPath("openssl");
    if (openssl.empty())
        return "openssl is not installed (Debian package openssl): it reads the certificate before signing";

    ::chmod(privateFolder.c_str(), 0700);
    m_passwordFile = privateFolder + "/password";
    if (!writePrivateFile(m_passwordFile, password)) {
        // Copied at once, because the unlink that follows may change errno.
        const std::string why = std::strerror(errno);
        ::unlink(m_passwordFile.c_str());
        m_passwordFile.clear();
        return "cannot write a private file in " + privateFolder + " (" + why + ")";
    }
    // The certificates of the file: the signer's (the one with the key), then the whole chain.
    const QStringList read {QStringLiteral("pkcs12"), QStringLiteral("-in"), QString::fromStdString(file),
        QStringLiteral("-passin"), QStringLiteral("file:") + QString::fromStdString(m_passwordFile),
        QStringLiteral("-nokeys")};
    QByteArray leaf, chain, err;
    // -nokeys keeps the private key out of the output, and -clcerts narrows it to the certificate
    // that belongs to the key, which is later handed to `openssl x509` on its standard input.
    int status = runProgram(openssl, read + QStringList {QStringLiteral("-clcerts")}, &leaf, &err);
    // A file exported with the older algorithms (RC2, as older Windows exports) needs OpenSSL 3's legacy provider.
    if (status != 0 && err.contains("unsupported") && !err.contains("Mac verify error"))
        status = runProgram(
            openssl, read + QStringList {QStringLiteral("-clcerts"), QStringLiteral("-legacy")}, &leaf, &err);
    // Asked after the legacy retry, so that a wrong password that only the retry could detect gets
    // this message too.
    if (status != 0 && err.contains("Mac verify error"))
        return "the password does not open the certificate " + file
            + ": check the password in --sign-password-file or AUTORUN_SIGN_PASSWORD";
    // A zero status alone is not enough: the file may open and still hold no certificate that goes
    // with a key.
    if (status != 0 || !leaf.contains("-----BEGIN CERTIFICATE-----"))
        return "openssl cannot read " + file + " as a PKCS #12 file with a certificate and its key (" + firstLine(err)
            + "): export the code-signing certificate with its private key as .p12 or .pfx";
    status = runProgram(openssl, read, &chain, &err);
    if (status != 0)
        status = runProgram(openssl, read + QStringList {QStringLiteral("-legacy")}, &chain, &err);

    QByteArray details;
    // The options shape the output for the readers below: sep_multiline and lname put the name on
    // a line of its own as "commonName=...", and iso_8601 gives dates in the form that isoTime()
    // takes.
    status = runProgram(openssl,
        {QStringLiteral("x509"), QStringLiteral("-noout"), QStringLiteral("-serial"), QStringLiteral("-subject"),
            QStringLiteral("-nameopt"), QStringLiteral("utf8,sep_multiline,lname"), QStringLiteral("-startdate"),
            QStringLiteral("-enddate"), QStringLiteral("-dateopt"), QStringLiteral("iso_8601"), QStringLiteral("-ext"),
            QStringLiteral("extendedKeyUsage")},
        &details, &err, leaf);
    if (status != 0)
        return "openssl cannot read the certificate in " + file + " (" + firstLine(err) + ")";
    // Brought to the same form as the serial in readSignature(), so that sign() can compare the
    // two as plain strings.
    m_serial = normalSerial(valueAfter(details, "serial="));
    m_subject = escapedText(valueAfter(details, "commonName="));
    if (m_subject.empty())
        m_subject = escapedText(valueAfter(details, "subject="));
    const std::string notBefore = valueAfter(details, "notBefore=");
    m_notAfter = valueAfter(details, "notAfter=");
    const std::string named = "the certificate in " + file + " (" + m_subject + ")";
    const std::time_t now = std::time(nullptr);
    const std::time_t from = isoTime(notBefore);
    const std::time_t until = isoTime(m_notAfter);
    if (from < 0 || until < 0)
        return "openssl did not say when " + named + " is valid";
    // Both ends of the validity period are inclusive: a certificate still passes in the very
    // second it starts or ends.
    if (until < now)
        return named + " expired on " + m_notAfter
            + ": Windows takes a signature made with it as invalid; sign with a certificate that is valid today";
    if (from > now)
        return named + " is valid only from " + notBefore
            + ": Windows takes a signature made with it as invalid until then; sign with a certificate that is valid "
              "today";
    // Code signing in its extended key usage: the lines after the extension's heading.
    bool codeSigning = false;
    bool inUsage = false;
    // The lines are not trimmed here, because indentation marks what belongs to the heading: "
    // Code Signing, Time Stamping" below it sets the flag, and the first line that isn't indented
    // ends the section. A certificate without this extension leaves the flag false and is refused.
    for (const QByteArray &line : details.split('\n')) {
        if (line.startsWith("X509v3 Extended Key Usage"))
            inUsage = true;
        else if (inUsage && line.startsWith(' '))
            codeSigning = codeSigning || line.contains("Code Signing");
        else
            inUsage = false;
    }
    if (!codeSigning)
        return named
            + " is not for signing programs (its extended key usage lacks Code Signing): Windows does not accept a "
              "program signed with it; use a code-signing certificate";

    // The chain the file carries and this machine's roots: what verifying the signature trusts.
    std::string trusted = chain.toStdString();
    std::ifstream roots(SystemRoots, std::ios::binary);
    // When the roots file can't be opened, the iterators yield nothing and only the certificate
    // file's own chain is trusted.
    trusted += std::string(std::istreambuf_iterator<char>(roots), std::istreambuf_iterator<char>());
    m_trustedFile = privateFolder + "/trusted.pem";
    if (!writePrivateFile(m_trustedFile, trusted)) {
        m_trustedFile.clear();
        return "cannot write a private file in " + privateFolder + " (" + std::strerror(errno) + ")";
    }
    return {};
}

std::string Signer::sign(const std::string &program, std::string *logLine)
{
    // The signed copy is written beside the program, which stays untouched until the final rename.
    const std::string signedProgram = program + ".signed";
    QStringList arguments {QStringLiteral("sign"), QStringLiteral("-pkcs12"), QString::fromStdString(m_options.pkcs12),
        QStringLiteral("-readpass"), QString::fromStdString(m_passwordFile), QStringLiteral("-h"),
        QStringLiteral("sha256")};
    if (!m_options.timestamp.empty())
        arguments << QStringLiteral("-ts") << QString::fromStdString(m_options.timestamp);
    arguments << QStringLiteral("-in") << QString::fromStdString(program) << QStringLiteral("-out")
              << QString::fromStdString(signedProgram);
    QByteArray out, err;
    // No time limit is given, so this waits as long as osslsigncode does, including for a
    // time-stamping server.
    const int status = runProgram(m_osslsigncode, arguments, &out, &err);
    if (status != 0) {
        ::unlink(signedProgram.c_str());
        std::string problem = "osslsigncode could not sign autorun.exe (" + firstLine(err.isEmpty() ? out : err) + ")";
        // Added whenever a timestamp was asked for, whatever the cause of the failure, since the
        // tool's first line may not name the server.
        if (!m_options.timestamp.empty())
            problem += "; the time-stamping server " + m_options.timestamp
                + " may be out of reach: check the address and the network, or pack without --sign-timestamp";
        return problem;
    }
    // The checks below go from general to specific, since the digest result and the serial are
    // filled in only for a Signed state. An untrusted chain is not among them: it adds a note to
    // the log line and doesn't fail the signing.
    const Signature signature = readSignature(signedProgram, m_trustedFile);
    std::string problem;
    if (signature.state != Signature::State::Signed)
        problem = "osslsigncode signed autorun.exe, but its signature cannot be read back: " + signature.problem;
    else if (!signature.intact)
        problem = "osslsigncode signed autorun.exe, but the signature does not match the file";
    else if (signature.serial != m_serial)
        problem = "osslsigncode signed autorun.exe with another certificate (" + signature.signer + ") than "
            + m_options.pkcs12 + "'s (" + m_subject + ")";
    if (!problem.empty()) {
        ::unlink(signedProgram.c_str());
        return problem;
    }
    // Both names are in one folder, so the rename replaces the program in a single step: it is
    // either the old file or the complete signed one.
    if (::rename(signedProgram.c_str(), program.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        ::unlink(signedProgram.c_str());
        return "cannot replace autorun.exe with its signed copy (" + why + ")";
    }
    // The caller may pass null to go without the line; it is written only once the program has
    // been replaced.
    if (logLine) {
        *logLine = "signed: autorun.exe (Authenticode, SHA-256) by " + signature.signer + ", certificate valid until "
            + m_notAfter + (m_options.timestamp.empty() ? ", no timestamp" : ", timestamped by " + m_options.timestamp);
        if (!signature.chainTrusted)
            *logLine += "; its chain leads to no root certificate this machine trusts (" + signature.chainProblem
                + "): Windows checks it against its own roots";
    }
    return {};
}
