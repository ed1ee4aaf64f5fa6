// A bare FINAL CUT program for the benchmarks to compare the program with: a window with a
// text and an 80-row list that has the keyboard, started with the same start options.
#include <final/final.h>

int main(int argc, char* argv[]) {
    finalcut::FStartOptions::getInstance().terminal_data_request = false;
    finalcut::FApplication app{argc, argv};
    finalcut::FDialog window{&app};
    window.setText("Bare");
    window.setGeometry(finalcut::FPoint{2, 2}, finalcut::FSize{40, 16});
    finalcut::FLabel label{"Bare FINAL CUT", &window};
    label.setGeometry(finalcut::FPoint{2, 1}, finalcut::FSize{20, 1});
    finalcut::FListBox list{&window};
    list.setGeometry(finalcut::FPoint{2, 3}, finalcut::FSize{30, 10});
    for (int row = 1; row <= 80; ++row) list.insert(finalcut::FString{"Row "} << row);
    finalcut::FWidget::setMainWidget(&window);
    window.show();
    list.setFocus();
    return app.exec();
}
