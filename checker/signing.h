#pragma once
// Authenticode for the Windows launcher a disc carries, with Debian's tools: the author's
// certificate (a PKCS #12 file) read and checked with `openssl` before anything is written,
// autorun.exe signed with SHA-256 by `osslsigncode sign`, and a signature read back by
// `osslsigncode verify`, for the pack (after signing) and the checker (a disc's autorun.exe)
// alike. The tools are started without a shell; the password reaches them in a file of mode
// 0600 in a private folder, never on a command line, and never appears in a message.

#include <string>

struct SigningOptions
{
    std::string pkcs12; // the author's certificate and key; empty: the disc's autorun.exe is not signed
    // The password: the first line of `passwordFile` when it is named, else `password` when
    // `passwordGiven` (from the environment, AUTORUN_SIGN_PASSWORD). Never from the command line.
    std::string passwordFile;
    std::string password;
    bool passwordGiven = false;
    std::string timestamp; // a time-stamping server's address (RFC 3161); empty: no timestamp
    bool given() const { return !pkcs12.empty(); }
};

/// A signature as `osslsigncode verify` reads it.
struct Signature
{
    enum class State
    {
        Unread,   // osslsigncode is missing, or cannot read the file (`problem` says which)
        Unsigned, // the file carries no signature
        Signed,
    };
    State state = State::Unread;
    std::string problem;
    std::string signer;        // the signer certificate's common name (its whole subject when it has none)
    std::string serial;        // the signer certificate's serial number, upper-case hexadecimal
    bool intact = false;       // the file's digest is the signed one (nothing changed since signing)
    bool chainTrusted = false; // the signer's chain leads to a root certificate of `trusted`
    std::string chainProblem;  // why it does not, as osslsigncode says it
};

/// Reads the Authenticode signature of `program` (a Windows program). `trusted`: a PEM file of
/// the root certificates to trust; empty: this machine's (ca-certificates).
Signature readSignature(const std::string &program, const std::string &trusted = {});

/// One signing: prepare() checks the certificate and the tools and keeps the password in a file
/// of its own folder; sign() signs and verifies a program with it. The folder is the caller's
/// (made private, mode 0700, and removed by the caller, also when a pack is interrupted); the
/// files put in it are removed when the Signer ends.
class Signer
{
public:
    Signer() = default;
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;
    ~Signer();

    /// Empty when the program can be signed; otherwise why not (for the author: what to mend).
    std::string prepare(const SigningOptions &options, const std::string &privateFolder);
    /// Signs `program` in place and reads the signature back; empty on success, with `logLine`
    /// saying who signed it; otherwise the error, and `program` is as it was.
    std::string sign(const std::string &program, std::string *logLine);

private:
    SigningOptions m_options;
    std::string m_osslsigncode;
    std::string m_passwordFile; // the password, alone, in the private folder
    std::string m_trustedFile;  // the certificate's chain and this machine's roots, for verifying
    std::string m_subject;
    std::string m_serial;
    std::string m_notAfter;
};
