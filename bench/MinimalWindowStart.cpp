// The reference of bench/startup-time.sh: a minimal Qt Widgets program that shows one main window of the
// application's size and reports, as the application does with --quit-after-launch, when the window was shown (the
// wall clock in microseconds since the epoch) and the processor time until then; then it quits.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>

#include <chrono>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1200, 800);
    window.show();
    QTimer::singleShot(0, &window, [] {
        const auto shown = std::chrono::system_clock::now().time_since_epoch();
        const auto processorMicroseconds = static_cast<long long>(std::clock()) * 1'000'000 / CLOCKS_PER_SEC;
        std::fprintf(stderr, "window shown at %lld processor time %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shown).count()),
                     processorMicroseconds);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
