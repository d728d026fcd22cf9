// Demonstration: walks through what the library does so far and prints each step.
#include <clocale>
#include <exception>
#include <iostream>

#include "platform/automation/automation_error.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/variant.h"
#include "platform/com/case_id_generator.h"

void RunCoreDemo();
void RunNomenclaturesDemo();
void RunInpatientDemo();
void RunDaycaseDemo();
void RunControlsDemo();
void RunFirstDayDemo();

int main() {
    using namespace automation;
    // The user's locale, as every Qt front end sets it: the library reads and writes its
    // numbers the same under a decimal comma.
    std::setlocale(LC_ALL, "");
    std::cout << "Automation values\n";
    std::cout << "  CLng(2.5) = " << CLng(2.5) << ", CLng(3.5) = " << CLng(3.5) << "\n";
    std::cout << "  -36522.5 is " << CStr(OleDate{-36522.5}) << "\n";
    std::cout << "  DateSerial(2020, 13, 0) is " << CStr(DateSerial(2020, 13, 0)) << "\n";
    std::string pattern = "{}";
    std::cout << "  a new case identifier: " << com::CaseIdGenerator().Generate(pattern) << "\n";
    try {
        RunCoreDemo();
        RunNomenclaturesDemo();
        RunInpatientDemo();
        RunDaycaseDemo();
        RunControlsDemo();
        RunFirstDayDemo();
    } catch (const AutomationError& e) {
        std::cerr << "failed: " << e.Number() << " " << e.Description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "failed: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
