#include "shell/window/navigation/NavigationControl.h"

#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/toolbar/ShellIcons.h"
#include "platform/Localized.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

NavigationControl::NavigationControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mainNaviControl"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Per segment: the label key and the symbol of its image.
    const std::array<std::pair<const char*, const char*>, 4> looks = {{
        {"navi_timelines", "rectangle.split.1x2"},
        {"navi_grid", "square.grid.3x2"},
        {"navi_list", "list.bullet"},
        {"navi_map", "map"},
    }};
    for (size_t i = 0; i < m_segments.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setText(platform::localized(QLatin1String(looks[i].first)));
        button->setToolTip(button->text());
        const qint64 tag = MainNavigation::kSegmentTags[i];
        connect(button, &QToolButton::clicked, this, [this, tag] {
            Q_EMIT segmentClicked(tag, QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
        });
        m_segments[i] = button;
        layout->addWidget(button);
    }
    setSelectedSegments({0});
}

void NavigationControl::setSelectedSegments(const std::set<int>& segments) {
    for (size_t i = 0; i < m_segments.size(); ++i) {
        m_segments[i]->setChecked(segments.count(static_cast<int>(i)) != 0);
    }
}

std::set<int> NavigationControl::selectedSegments() const {
    std::set<int> result;
    for (size_t i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i]->isChecked()) {
            result.insert(static_cast<int>(i));
        }
    }
    return result;
}
