# Thin wrapper: the build is CMake. `make run` plays the bundled presentation,
# `make test` runs every test (normal and sanitizer builds, then the fuzzers briefly).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
# Debian's emscripten finds its acorn here.
WEB_ENV = NODE_PATH=/usr/share/nodejs
FUZZ_SECONDS ?= 20
CMAKE_FLAGS ?=

.PHONY: all bootstrap build web run test test-normal test-asan fuzz test-web bench format clean

all: build

bootstrap:
	@scripts/bootstrap

build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The browser player (WebAssembly) in $(WEB_BUILD)/runtime, and the bundled
# demo packed as a page in $(WEB_BUILD)/demo.
web: build
	@scripts/build-web-libs $(WEB_BUILD)/deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DTALPA_NATIVE_BUILD=$(CURDIR)/$(BUILD) >/dev/null
	@$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@$(BUILD)/tools/talpa-web --runtime $(WEB_BUILD)/runtime demo $(WEB_BUILD)/demo

run: build
	cd demo && ../$(BUILD)/talpa $(ARGS)

test: test-normal test-asan fuzz test-web

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DTALPA_SANITIZE=ON -DTALPA_FUZZ=ON -DTALPA_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --output-on-failure -j $(JOBS)

# Each fuzzer runs briefly on a copy of its committed seed corpus.
fuzz: test-asan
	@scripts/run-fuzzers $(ASAN_BUILD) $(FUZZ_SECONDS)

# The browser player end to end in headless Chromium, where this machine has
# emscripten and chromium (scripts/bootstrap installs both).
test-web: build
	@if command -v emcc >/dev/null && command -v chromium >/dev/null && command -v npm >/dev/null; then \
	  $(MAKE) --no-print-directory web JOBS=$(JOBS) && cd tests/web && \
	  npm ci --no-audit --no-fund --loglevel=error && \
	  TALPA_BUILD=$(CURDIR)/$(BUILD) TALPA_WEB_BUILD=$(CURDIR)/$(WEB_BUILD) \
	  node --test --test-concurrency=1 e2e/; \
	else echo "test-web: skipped: emscripten, chromium or npm is not installed (scripts/bootstrap installs the first two)"; fi

bench: build
	@scripts/run-benchmarks $(BUILD)

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
