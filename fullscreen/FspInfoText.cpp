#include "fullscreen/FspInfoText.h"

#include "media/readers/MySingleFolderDataReader.h"

#include <QtCore/QCollator>

#include <algorithm>

namespace FspInfoText {

QString cleanedInfo(const QString& text) {
    QString trimmed = text;
    // White space, line breaks and control characters at both ends.
    qsizetype start = 0;
    qsizetype end = trimmed.size();
    const auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (start < end && blank(trimmed.at(start))) {
        ++start;
    }
    while (end > start && blank(trimmed.at(end - 1))) {
        --end;
    }
    return trimmed.mid(start, end - start);
}

QString spaceString(const QString& text) {
    QString spaced = text;
    return spaced.replace(QStringLiteral("|"), QStringLiteral(" | "));
}

QString descriptionText(const QString& title, const QString& description, const QString& comment, bool isMovie) {
    const QString titleText = cleanedInfo(title);
    const QString titleLine = titleText.isEmpty() ? QString() : titleText + QStringLiteral(":");
    QString text;
    if (!isMovie) {
        text = cleanedInfo(description);
        if (text.isEmpty()) {
            text = cleanedInfo(comment);
        }
    }
    if (!titleLine.isEmpty() && !text.isEmpty()) {
        return titleLine + QStringLiteral("\n") + text;
    }
    return titleLine.isEmpty() ? text : titleLine;
}

QString pngText(const QVariantMap& entries) {
    QStringList keys = entries.keys();
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(keys.begin(), keys.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QString text;
    for (const QString& key : keys) {
        // Each word's first letter upper-cased, the rest lower-cased.
        QStringList words = key.split(QLatin1Char(' '));
        for (QString& word : words) {
            word = word.toLower();
            if (!word.isEmpty()) {
                word[0] = word.at(0).toUpper();
            }
        }
        const QString shown = words.join(QLatin1Char(' '));
        if (shown == QLatin1String("Creation Time")) {
            continue;
        }
        const QString value = cleanedInfo(entries.value(key).toString());
        if (value.isEmpty()) {
            continue;
        }
        text = text.isEmpty() ? QStringLiteral("%1 :\n%2").arg(shown, value)
                              : QStringLiteral("%1\n\n%2 :\n%3").arg(text, shown, value);
    }
    return text;
}

namespace {

QString sidecarDescription(const QString& path) {
    const std::optional<QVariantMap> parsed =
        path.isEmpty() ? std::nullopt : MySingleFolderDataReader::parsedSidecarDataAtPath(path);
    if (!parsed) {
        return {};
    }
    const auto value = [&parsed](const char* dict, const char* key) {
        return parsed->value(QLatin1String(dict)).toMap().value(QLatin1String(key)).toString();
    };
    return descriptionText(value("iptcDict", "ObjectName"), value("tiffDict", "ImageDescription"),
                           value("exifDict", "UserComment"), false);
}

// The description and the PNG entries, as the header's continuation; empty when there is nothing.
QString descriptionAndPng(const Inputs& in, Findings& found) {
    QString text = descriptionText(in.title, in.description, in.comment, in.isMovie);
    if (text.isEmpty() && !in.isMovie) {
        if (in.metaInfo) {
            text = *in.metaInfo;
        } else if (!in.sidecarPath.isEmpty()) {
            text = sidecarDescription(in.sidecarPath);
            if (!text.isEmpty()) {
                found.metaInfo = text;
            }
        }
    }
    if (in.isPng) {
        QVariantMap entries;
        if (in.pngEntries) {
            entries = *in.pngEntries;
        } else {
            entries = MySingleFolderDataReader::tEXtDataFromPNGAtPath(in.path).value_or(QVariantMap());
            found.pngEntries = entries;
        }
        const QString png = pngText(entries);
        if (!png.isEmpty()) {
            text = text.isEmpty() ? png : text + QStringLiteral("\n\n") + png;
        }
    }
    if (text.isEmpty() && !in.metaInfo) {
        // Nothing to show: the sidecar is not read again.
        found.metaInfo = QString();
    }
    return text;
}

QString cameraLine(const Inputs& in) {
    if (in.lens.isEmpty()) {
        return in.camera;
    }
    return in.camera == QLatin1String("-") ? in.lens : in.camera + QStringLiteral("\n") + in.lens;
}

struct Header {
    QString text;
    QString camera;   // the header's last characters set as the camera lines; empty without
    QString measuring;
};

Header header(const Inputs& in) {
    const QString camera = cameraLine(in);
    const QString info1 = spaceString(in.info1);
    const QString info2 = spaceString(in.info2);
    Header h;
    if (camera != QLatin1String("-")) {
        h.text = QStringLiteral("%1 / %2\n%3\n%4\n%5").arg(in.folder, in.name, info2, info1, camera);
        h.camera = camera;
        h.measuring = camera;
    } else if (info2 != QLatin1String("-")) {
        h.text = QStringLiteral("%1 / %2\n%3\n%4").arg(in.folder, in.name, info2, info1);
        h.measuring = info2;
    } else {
        h.text = QStringLiteral("%1 / %2\n%3").arg(in.folder, in.name, info1);
        h.measuring = info1;
    }
    return h;
}

}   // namespace

QString copyText(const Inputs& in, Findings& found, const QString& oldLabel, const QString& newLabel) {
    QString text = header(in).text;
    const QString more = descriptionAndPng(in, found);
    if (!more.isEmpty()) {
        text += QStringLiteral("\n\n") + more;
    }
    if (!in.showsDates) {
        return text + QStringLiteral("\n");
    }
    if (!in.oldIsPlaceholder && in.oldDate == in.newDate) {
        return QStringLiteral("%1\n\n%2\n").arg(text, in.newDate);
    }
    return QStringLiteral("%1\n\n%2 : %3\n%4 : %5\n").arg(text, oldLabel, in.oldDate, newLabel, in.newDate);
}

Overlay overlay(const Inputs& in, Findings& found) {
    Overlay o;
    const Header h = header(in);
    o.measuringLine = h.measuring;
    if (h.camera.isEmpty()) {
        o.runs.push_back({h.text, Style::Header});
    } else {
        o.runs.push_back({h.text.left(h.text.size() - h.camera.size()), Style::Header});
        o.runs.push_back({h.camera, Style::Camera});
    }
    const QString more = descriptionAndPng(in, found);
    if (!more.isEmpty()) {
        o.runs.push_back({QStringLiteral("\n\n") + more, Style::Header});
    }
    if (!in.showsDates) {
        return o;
    }
    if (in.oldIsPlaceholder) {
        o.runs.push_back({QStringLiteral("\n\n") + in.oldDate, Style::FaintDate});
        o.runs.push_back({QStringLiteral("\n") + in.newDate, Style::Date});
        return o;
    }
    if (in.oldDate == in.newDate) {
        o.runs.push_back({QStringLiteral("\n\n") + in.newDate, Style::Date});
        return o;
    }
    o.runs.push_back({QStringLiteral("\n\n"), Style::Date});
    const QString lead = in.oldShortDate + QStringLiteral(" - ");
    const bool sameDay = !in.oldShortDate.isEmpty() && in.oldShortDate == in.newShortDate &&
                         in.oldDate.startsWith(lead) && in.newDate.startsWith(lead);
    const QString oldTime = in.oldDate.mid(in.oldShortDate.size() + 3);
    const QString newTime = in.newDate.mid(in.newShortDate.size() + 3);
    const bool sameTime = !sameDay && in.oldDate.startsWith(in.oldShortDate) &&
                          in.newDate.startsWith(in.newShortDate) && !oldTime.isEmpty() && oldTime == newTime;
    if (sameDay) {
        // The day once; the new time under the old one.
        o.runs.push_back({lead, Style::Date});
        o.runs.push_back({in.oldDate.mid(lead.size()), Style::FaintDate});
        o.runs.push_back({QStringLiteral("\n"), Style::Date});
        o.runs.push_back({lead, Style::Spacer});
        o.runs.push_back({in.newDate.mid(lead.size()), Style::Date});
    } else if (sameTime) {
        o.runs.push_back({in.oldDate.left(in.oldShortDate.size() + 3), Style::FaintDate});
        o.runs.push_back({oldTime, Style::Date});
        o.runs.push_back({QStringLiteral("\n") + in.newShortDate, Style::Date});
    } else {
        o.runs.push_back({in.oldDate, Style::FaintDate});
        o.runs.push_back({QStringLiteral("\n") + in.newDate, Style::Date});
    }
    return o;
}

QString counterLine(const QString& state, const QString& counter) {
    return state.isEmpty() ? counter : QStringLiteral("%1   :   %2").arg(state, counter);
}

bool reportsProgressAfter(int64_t done, int64_t count) { return done > 0 && (done % 10 == 0 || done == count); }

}   // namespace FspInfoText
