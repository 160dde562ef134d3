#pragma once

#include "platform/Date.h"
#include "tracks/MyGpxTrack.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The tracks list's rows: which tracks are rows and in which order, the group row of the sidebar, the info row of a
// list without linked tracks, and every text and tone the two columns show. Rebuilt by each refresh of the list;
// headless (the table paints what it answers).
class TracksListRows {
public:
    enum class Kind { Group, Track, Info };
    // The colours of the texts: the label colour, the tertiary (greyed) label colour.
    enum class Tone { Label, Tertiary };

    struct Inputs {
        // Every imported track (sorted again when resort is set).
        std::vector<std::shared_ptr<MyGpxTrack>> imported;
        bool resort = false;
        // "lotShowAllTracks": all imported tracks, else only those linked to the shown folder.
        bool showAll = true;
        // Row 0 is the sidebar's group row.
        bool hasGroupRow = false;
        // The linked track keys of each member folder of the shown folder (a single folder is its own member);
        // compound: the shown folder is a compound folder.
        std::vector<std::optional<QSet<QString>>> memberLinks;
        bool compound = false;
        QHash<QString, int64_t> usage;   // media placed by each track
        QString visibleKey;   // the track the map shows
    };

    // A row's text in one column: the text, its tone, the first character set in the monospaced font (the marker),
    // and the part shown in orange while a start time is edited (none: location -1).
    struct Cell {
        QString text;
        Tone tone = Tone::Label;
        bool markerFont = false;
        qsizetype orangeFrom = -1;
        qsizetype orangeLength = 0;
        QString toolTip;
    };

    // The time edit in progress, as the rows see it: the edited track and every track it moves.
    struct TimeEdit {
        QString editedKey;
        QSet<QString> keys;
    };

    // Sorts by state (valid first; invalid by the file's name in natural order), start time and key, and numbers the
    // tracks 1, 2, 3 ... in that order (their sortId).
    static void sortTracks(std::vector<std::shared_ptr<MyGpxTrack>>& tracks);

    void rebuild(const Inputs& inputs);

    // Rows of the table: with two or more entries (the group row's placeholder counts), one per entry; with one,
    // itself and an info row in the sidebar; with none, none when no track is imported, else the group row and the
    // info row in the sidebar, the info row alone over the map.
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] int entryCount() const { return static_cast<int>(m_entries.size()); }
    [[nodiscard]] Kind kind(int row) const;
    [[nodiscard]] bool isSelectable(int row) const { return kind(row) == Kind::Track; }
    // The row's track; null for the group row, an info row and rows out of range.
    [[nodiscard]] std::shared_ptr<MyGpxTrack> track(int row) const;
    [[nodiscard]] int rowOfKey(const QString& key) const;
    [[nodiscard]] bool hasGroupRow() const { return m_inputs.hasGroupRow; }
    [[nodiscard]] bool isCompound() const { return m_inputs.compound; }
    // The tracks of the rows; the group row's placeholder is none.
    [[nodiscard]] std::vector<std::shared_ptr<MyGpxTrack>> tracks() const;
    [[nodiscard]] int64_t usageCount(const QString& key) const { return m_inputs.usage.value(key); }
    // The counts changed in place (media moved on or off a track while its start is edited).
    void setUsage(QHash<QString, int64_t> usage) { m_inputs.usage = std::move(usage); }
    [[nodiscard]] const QString& visibleKey() const { return m_inputs.visibleKey; }
    void setVisibleKey(const QString& key) { m_inputs.visibleKey = key; }
    // Linked to the shown folder (to one of its members).
    [[nodiscard]] bool isLinked(const QString& key) const { return m_linked.contains(key); }
    // The shown folder's members that link the track, and all its members.
    [[nodiscard]] std::pair<int, int> memberLinkCount(const QString& key) const;

    // Digits of the sort numbers: of the entry count (the group row's placeholder included).
    [[nodiscard]] int digits() const;

    // --- Texts. dateText prints a start time as the application's date formatter does.
    using DateText = std::function<QString(platform::Date)>;
    // "1h 30m": whole hours and minutes, the units abbreviated; "0m" below a minute.
    [[nodiscard]] static QString durationText(double seconds);
    // The number, three spaces, the start, a comma, two spaces and the duration; for a compound folder the numbers
    // of members that link the track and of members first ("2/3   ...").
    [[nodiscard]] QString baseText(const MyGpxTrack& track, const DateText& dateText) const;
    // "⚠︎ walk9.gpx", in the compound form with its member numbers.
    [[nodiscard]] QString stateInfoText(const MyGpxTrack& track) const;
    // The row's text without marker; while a time edit is open only its number part.
    [[nodiscard]] QString summary(const MyGpxTrack& track, const DateText& dateText, bool editOpen) const;
    [[nodiscard]] static QString toolTip(const MyGpxTrack& track, bool editedRow);
    [[nodiscard]] static QString stateToolTip(const MyGpxTrack& track);

    // The cell of a row and column (0 the track, 1 the media count). During an edit the edited row shows only its
    // marker and number (the picker covers the rest), and the other edited rows the changing part of their start in
    // orange.
    [[nodiscard]] Cell cell(
        int row, int column, const DateText& dateText, const std::optional<TimeEdit>& edit,
        const std::function<std::pair<qsizetype, qsizetype>(platform::Date, platform::Date)>& diffRange = {}) const;
    // The characters of the edited row left visible beside the picker: the marker and the number.
    [[nodiscard]] qsizetype editPrefixLength() const;

    // What the columns are measured with: the widest first-column text (sort number 0, the current date, the longest
    // duration's whole hours and half an hour more, the marker) and the links column's "(0)" padded to the digits of
    // the largest count.
    [[nodiscard]] QString widthSample(const DateText& dateText, platform::Date now) const;
    [[nodiscard]] QString linksWidthSample() const;

    // "trackStatus_s" (one track) or "trackStatus_m" filled with the selected rows and the tracks; empty below two
    // selected.
    [[nodiscard]] static QString statusText(int selected, int total);

private:
    [[nodiscard]] Tone toneOf(const QString& key) const;
    [[nodiscard]] QString numbered(int64_t sortId, const QString& rest, const QString& key) const;

    Inputs m_inputs;
    std::vector<std::shared_ptr<MyGpxTrack>> m_entries;   // the group row's placeholder is null
    QSet<QString> m_linked;
};
