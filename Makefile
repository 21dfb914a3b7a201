# Two commands do the whole set-up on a fresh Debian or Ubuntu machine:
#   make run    install what is missing, configure, build, start Korvane
#   make test   the same set-up, then the whole test suite with Qt 6 and with Qt 5.15, and under ASan + UBSan
# and one more makes the Debian package:
#   make package   korvane_VERSION_ARCH.deb in the build folder, its contents checked
SHELL := /bin/bash
BUILD_DIR ?= build
QT5_DIR ?= build-qt5
SANITIZE_DIR ?= build-sanitize
TSAN_DIR ?= build-tsan
TSAN_RECORDS ?= 2000000
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
QT6_PACKAGES := qt6-base-dev qt6-base-dev-tools qt6-svg-dev
QT5_PACKAGES := qtbase5-dev qtbase5-dev-tools libqt5svg5-dev
PACKAGES := cmake make g++ $(QT6_PACKAGES) $(QT5_PACKAGES) desktop-file-utils
PACKAGE_PACKAGES := dpkg-dev file
FUZZ_PACKAGES := clang libclang-rt-dev
BENCH_PACKAGES := python3-pandas
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(shell sed -n 's/^set(KORVANE_FUZZ_TARGETS \(.*\))/\1/p' fuzz/CMakeLists.txt)

.PHONY: all deps configure build run test test-plain test-qt5 test-sanitize tsan package bench bench-deps fuzz clean

all: build

# $(call install_missing,<packages>): installs the packages that are not installed yet, as root or through sudo.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' "$$p" 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing packages:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  elif command -v sudo >/dev/null; then \
	    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing \
	      || { echo "Could not install:$$missing (apt-get through sudo failed)" >&2; exit 1; }; \
	  else \
	    echo "Korvane needs these packages and cannot install them without root or sudo:$$missing" >&2; \
	    echo "Install them with: apt-get install$$missing" >&2; \
	    exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

# The main build uses Qt 6; `make test` also builds and tests with Qt 5.15 (without the benchmarks).
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON -DKORVANE_QT_MAJOR=6 >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/src/gui/korvane

test: test-plain test-qt5 test-sanitize

test-plain: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-qt5: deps
	@cmake -S . -B $(QT5_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_WERROR=ON -DKORVANE_QT_MAJOR=5 \
	  -DKORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(QT5_DIR) -j $(JOBS)
	cd $(QT5_DIR) && ctest --output-on-failure -j $(JOBS)

# The sanitizers run over the Qt 6 build.
test-sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_WERROR=ON \
	  -DKORVANE_QT_MAJOR=6 -DKORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The Debian package of the Qt 6 build: install it with `apt install ./$(BUILD_DIR)/korvane_*.deb`.
package: build
	$(call install_missing,$(PACKAGE_PACKAGES))
	@rm -f $(BUILD_DIR)/korvane_*.deb
	cd $(BUILD_DIR) && cpack -G DEB >/dev/null
	tools/check_package.sh $(BUILD_DIR)/korvane_*.deb

# The suite, then korvane-cli over a big generated log, under ThreadSanitizer. Qt's own libraries are not
# instrumented, so what they do inside is left out (ignore_noninstrumented_modules); any race reported fails.
# Once Qt has started a child process, the sanitizer in that mode no longer sees the parent's locks and reports
# every hand-over between its threads as a race, so the tests that drive a window and start korvane-cli from one
# process are left out; the other window tests cover the window's threads, the CLI tests korvane-cli's.
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_TSAN=ON -DKORVANE_WERROR=ON >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1 \
	  ctest --output-on-failure -j $(JOBS) --label-exclude window-and-cli
	$(TSAN_DIR)/bench/generate_log --records $(TSAN_RECORDS) $(TSAN_DIR)/big-log.csv
	TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1 $(TSAN_DIR)/src/cli/korvane-cli --quiet \
	  $(TSAN_DIR)/big-log.csv >/dev/null
	TSAN_OPTIONS=halt_on_error=1:ignore_noninstrumented_modules=1 $(TSAN_DIR)/src/cli/korvane-cli --quiet --knock \
	  $(TSAN_DIR)/big-log.csv >/dev/null

# Runs every benchmark program; bench_cli compares korvane-cli with a pandas script of the same analysis.
bench: build bench-deps
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then "$$b" || exit 1; fi; \
	done

# Without pandas the benchmarks still run; bench_cli then says so and skips its comparison.
bench-deps: deps
	-$(call install_missing,$(BENCH_PACKAGES))

# Runs every fuzz target for FUZZ_SECONDS from the committed seed corpus. A crash leaves its input in
# fuzz/regressions/<target>/: commit it, and the normal test suite replays it from then on.
fuzz: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	@CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANE_BUILD_FUZZERS=ON \
	  -DKORVANE_BUILD_GUI=OFF -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) -- --no-print-directory >/dev/null
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_DIR)/work/$$t fuzz/regressions/$$t; \
	  ASAN_OPTIONS=detect_leaks=0 $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	    -timeout=10 -print_final_stats=1 -artifact_prefix=fuzz/regressions/$$t/ \
	    $(FUZZ_DIR)/work/$$t fuzz/corpus/$$t 2>&1 | grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|==|SUMMARY|.*property failed)' \
	    ; status=$${PIPESTATUS[0]}; [ $$status = 0 ] || { echo "fuzz_$$t found a fault (input saved in fuzz/regressions/$$t)"; exit 1; }; \
	done

clean:
	rm -rf $(BUILD_DIR) $(QT5_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR)
