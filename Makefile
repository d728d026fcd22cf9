# Entry points: `make demo` and `make test` set up, configure, build, then run.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR ?= OFF
BUILD_TYPE ?= RelWithDebInfo
FUZZ_SECONDS ?= 20

.PHONY: setup configure build demo test test-sanitize fuzz bench install clean format

setup:
	bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DTARVELIN_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	$(BUILD)/examples/tarvelin_demo

# Every test twice: in the environment's locale, then as on a Romanian workstation: its
# locale (a decimal comma), which scripts/setup generates, and its time zone (a clock that
# skips an hour in March and repeats one in October).
TEST_LOCALE ?= ro_RO.UTF-8
TEST_ZONE ?= Europe/Bucharest
test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(BUILD) && TARVELIN_TEST_LOCALE=$(TEST_LOCALE) LANG=$(TEST_LOCALE) LC_ALL=$(TEST_LOCALE) \
		TARVELIN_TEST_ZONE=$(TEST_ZONE) TZ=$(TEST_ZONE) \
		QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every test under the address and undefined-behaviour sanitizers, in a build of its own.
test-sanitize: setup
	cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVELIN_WERROR=$(WERROR) -DTARVELIN_SANITIZE=ON -DTARVELIN_BENCH=OFF
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzzers (clang, libFuzzer), each run for FUZZ_SECONDS from its seed corpus.
fuzz: setup
	BUILD_FUZZ=$(BUILD)-fuzz FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash fuzz/run

bench: setup
	cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELIN_WERROR=$(WERROR)
	cmake --build $(BUILD)-bench -j $(JOBS)
	bash scripts/run-benchmarks $(BUILD)-bench

# The libraries alone, built in Release and installed under PREFIX: no tests, benchmarks
# or demonstration, so GoogleTest and the other test tools are not needed.
PREFIX ?= /usr/local
install:
	bash scripts/setup --libraries
	cmake -S . -B $(BUILD)-install -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVELIN_WERROR=$(WERROR) \
		-DTARVELIN_TESTS=OFF -DTARVELIN_BENCH=OFF -DTARVELIN_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX)
	cmake --build $(BUILD)-install -j $(JOBS)
	cmake --install $(BUILD)-install

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize $(BUILD)-install $(BUILD)-fuzz
