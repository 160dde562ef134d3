#pragma once

#include "state/MyAppStateTrayController.h"
#include "state/StateSummaryText.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtGui/QImage>
#include <QtGui/QPalette>

#include <functional>
#include <vector>

class QTextDocument;

// The tray's rows for its list view: one item per row of the tray controller, with the row's height, its kind
// and its look; the delegate asks for the picture and the summary text. The rows are a copy taken at every reset
// (whenever the controller changes), so the rows that were shown can still be drawn after the controller moved on.
// While rows slide in or out, `look` scales a row's height and `gapAbove` opens room for rows that have left.
class MyTrayTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        KindRole = Qt::UserRole + 1,
        DimmedRole,
        LoadedRole,
        SelectedRole,
        FullHeightRole,
        GapAboveRole,
        ShiftRole,
        OpacityRole
    };

    explicit MyTrayTableModel(MyAppStateTrayController& tray, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

    void reload();
    // The keys of the shown rows (a state's or folder's path; the empty-folder row has none of its own).
    [[nodiscard]] QStringList keys() const;

    struct Look {
        double height = 1.0;
        double shift = 0.0;
        double opacity = 1.0;
    };
    std::function<Look(int row)> look;
    std::function<int(int row)> gapAbove;
    [[nodiscard]] MyAppStateTrayController& tray() const { return m_tray; }

    // The package's preview picture ("savedPreviewImage"), read once; a blank picture when it cannot be read.
    [[nodiscard]] QImage previewImage(int row) const;
    // A picture of the package's thumbnails file shown while the pointer skims over the row; none clears it.
    void setSkimmedImage(int row, const QImage& image);
    // The row's summary as a text document of the given width in the colours of the palette it is drawn with
    // (dimmed rows in a fainter colour, the search text marked once).
    void layOutSummary(int row, QTextDocument& document, const QPalette& palette) const;

private:
    struct Shown {
        MyAppStateTrayController::TrayRow row;
        int height = 0;
        bool dimmed = false;
        bool loaded = false;
        bool selected = false;
    };
    MyAppStateTrayController& m_tray;
    std::vector<Shown> m_rows;
    mutable QHash<QString, QImage> m_previews;
    int m_skimmedRow = -1;
    QImage m_skimmedImage;
};
