# Thin wrapper: the build is CMake. `make run` plays the bundled presentation,
# `make test` runs every test (normal and sanitizer builds, then the fuzzers briefly).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 20
CMAKE_FLAGS ?=
WINDOWS_BUILD ?= build-windows

.PHONY: all bootstrap build run test test-normal test-asan test-windows windows fuzz bench format clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd demo && ../$(BUILD)/talpa $(ARGS)

test: test-normal test-windows test-asan fuzz

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DTALPA_SANITIZE=ON -DTALPA_FUZZ=ON -DTALPA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --output-on-failure -j $(JOBS)

# talpa.exe under Wine beside this build (tests/windows), where mingw-w64 and
# Wine are installed.
test-windows: build
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then \
	  $(MAKE) --no-print-directory windows JOBS=$(JOBS) && cd $(BUILD) && \
	  TALPA_WINDOWS_BUILD=$(CURDIR)/$(WINDOWS_BUILD) ctest --output-on-failure -R '^windows$$'; \
	else \
	  echo "test-windows: skipped: mingw-w64 or wine is not installed (scripts/bootstrap installs them)"; \
	fi

# Each fuzzer runs briefly on a copy of its committed seed corpus.
fuzz: test-asan
	@scripts/run-fuzzers $(ASAN_BUILD) $(FUZZ_SECONDS)

# talpa.exe and the tools for 64-bit Windows (mingw-w64), and the zip.
windows:
	@scripts/bootstrap windows
	@deps=$$(JOBS=$(JOBS) scripts/build-windows-deps) && \
	  cmake -S . -B $(WINDOWS_BUILD) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTALPA_WINDOWS_DEPS=$$deps >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cmake --build $(WINDOWS_BUILD) --target windows_zip

bench: build
	@scripts/run-benchmarks $(BUILD)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WINDOWS_BUILD)
