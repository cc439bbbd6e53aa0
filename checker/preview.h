#pragma once
// Renders what the launcher shows for a disc folder without showing a window: the launcher
// window at a chosen size once for each tab (as if the user had picked it), and on request
// once for each further row of a list tab (as if the user had moved down to it), and the About
// box, into PNG files. The banner shows its first picture, so that two previews of one disc
// are alike; a disc with its own banner (autorun-branding) also gets the banner strip with
// each of its pictures. Nothing is started: shell requests go to a recorder, error boxes to a list.
// Needs a QApplication (the offscreen platform serves).

#include <QSize>
#include <QString>
#include <QStringList>

#include <string>

struct PreviewResult
{
    QStringList files;  // the PNG files written, in order: tab-01.png ..., banner-01.png ..., about.png
    QStringList errors; // what the launcher's error box would have said, in order
    bool ok = false;    // false when the output folder could not be written
};

/// Writes outdir/tab-NN.png for every tab (or outdir/window.png when the catalogue has no
/// tabs) and outdir/about.png; with `everyItem`, also outdir/tab-NN-row-MM.png for the rows
/// from 2 of each list tab (row 1 is tab-NN.png); for a disc with its own banner,
/// outdir/banner-NN.png, the banner strip with its picture NN. The folder must hold a catalogue.
PreviewResult WritePreview(const std::string &folder, const QString &outdir, QSize size, bool everyItem = false);
