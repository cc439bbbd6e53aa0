#!/usr/bin/env python3
"""Writes examples/languages/: one disc in English, Japanese, German and Arabic.

install.lis is English; install.ja.lis, install.de.lis and install.ar.lis are the same products
in the other languages, each with its own documents. Run from the repository's root.
"""
import os

ROOT = os.path.join("examples", "languages")

PRODUCTS = {
    "en": [("DiskTidy 3.2", "Frees space by clearing leftovers", "Tidy your disk",
            "DiskTidy finds the files that programs leave behind and clears them in one go.")],
    "ja": [("DiskTidy 3.2", "不要なファイルを消して空き容量を増やします", "ディスクを整理",
            "DiskTidy はプログラムが残したファイルを見つけ、まとめて削除します。")],
    "de": [("DiskTidy 3.2", "Schafft Platz durch das Entfernen von Überresten", "Räumen Sie Ihre Festplatte auf",
            "DiskTidy findet die Dateien, die Programme zurücklassen, und entfernt sie in einem Schritt.")],
    "ar": [("DiskTidy 3.2", "يوفر مساحة بحذف الملفات المتبقية", "نظّف قرصك",
            "يعثر DiskTidy على الملفات التي تتركها البرامج ويحذفها دفعة واحدة.")],
}
BACKUP = {
    "en": ("Backup Buddy 2", "Nightly copies of your documents", "Never lose a document",
           "Backup Buddy copies your documents every night to a second disk."),
    "ja": ("Backup Buddy 2", "毎晩あなたの文書をコピーします", "文書をなくさない",
           "Backup Buddy は毎晩あなたの文書を別のディスクにコピーします。"),
    "de": ("Backup Buddy 2", "Nächtliche Kopien Ihrer Dokumente", "Nie wieder ein Dokument verlieren",
           "Backup Buddy kopiert Ihre Dokumente jede Nacht auf eine zweite Festplatte."),
    "ar": ("Backup Buddy 2", "نسخ ليلية من مستنداتك", "لا تفقد أي مستند",
           "ينسخ Backup Buddy مستنداتك كل ليلة إلى قرص ثانٍ."),
}
TABS = {"en": "Tools", "ja": "ツール", "de": "Werkzeuge", "ar": "أدوات"}


def rtf_text(text):
    out = []
    for c in text:
        code = ord(c)
        if c in "\\{}":
            out.append("\\" + c)
        elif code < 128:
            out.append(c)
        else:
            out.append("\\u%d?" % (code if code < 32768 else code - 65536))
    return "".join(out)


def document(language, heading, body):
    rtl = language == "ar"
    par = "\\rtlpar\\qr " if rtl else ""
    run = "\\rtlch " if rtl else ""
    return ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
            "\\pard" + par + "\\f0\\fs36\\b " + run + rtf_text(heading) + "\\b0\\par\n"
            "\\pard" + par + "\\fs22 " + run + rtf_text(body) + "\\par\n}\n")


def main():
    for language in ("en", "ja", "de", "ar"):
        suffix = "" if language == "en" else "." + language
        lines = ["; " + {"en": "English", "ja": "Japanese", "de": "German", "ar": "Arabic"}[language]
                 + " catalogue of the languages example disc", "0,M," + TABS[language]]
        for slug, (title, description, heading, body) in (
                ("disktidy", PRODUCTS[language][0]), ("backupbuddy", BACKUP[language])):
            doc = "docs\\%s%s.rtf" % (slug, suffix)
            with open(os.path.join(ROOT, "docs", "%s%s.rtf" % (slug, suffix)), "w", encoding="ascii") as f:
                f.write(document(language, heading, body))
            lines += ["1", "2,TITLE," + title, "2,DESCRIPTION," + description,
                      "2,PICTURE,pics\\%s.bmp" % slug, "2,RTF," + doc,
                      "2,SETUPEXE,setup\\%s.sh" % slug,
                      "2,MOREINFO,https://www.example.com/%s/%s" % (language, slug)]
        name = "install%s.lis" % suffix
        with open(os.path.join(ROOT, name), "w", encoding="utf-8", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
