# Thin wrapper: the build is CMake. `make run` plays the bundled presentation,
# `make test` runs every test: the format and clang-tidy checks, the normal and
# sanitizer builds' tests, then the fuzzers briefly.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
# Debian's emscripten finds its acorn here.
WEB_ENV = NODE_PATH=/usr/share/nodejs
FUZZ_SECONDS ?= 20
RUN_BUILD ?= build-run
RELEASE_BUILD ?= build-release
WINDOWS_BUILD ?= build-windows
CMAKE_FLAGS ?=
# make's "Entering directory" chatter off; CMake's progress stays.
MAKEFLAGS += --no-print-directory

.PHONY: all bootstrap build web windows run test test-normal test-release test-asan fuzz test-web test-windows \
        bench format \
        check-format tidy golden clean

all: build

# What building and the tests need; `scripts/bootstrap` alone installs every list.
bootstrap:
	@scripts/bootstrap debian

build: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALPA_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Only the player: the packages it needs, no tests, no tools, no benchmarks.
run:
	@scripts/bootstrap run
	@cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALPA_TESTS=OFF \
	  -DTALPA_BENCH=OFF -DTALPA_TOOLS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target talpa
	@cd demo && ../$(RUN_BUILD)/talpa $(ARGS)

# The browser player (WebAssembly) in $(WEB_BUILD)/runtime, the page that
# opens any presentation in $(WEB_BUILD)/player, and the bundled demo packed
# as a page in $(WEB_BUILD)/demo.
web: build
	@scripts/bootstrap web
	@scripts/build-web-libs $(WEB_BUILD)/deps
	@$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DTALPA_WERROR=ON \
	  -DTALPA_NATIVE_BUILD=$(CURDIR)/$(BUILD) >/dev/null
	@$(WEB_ENV) bash -o pipefail -c 'cmake --build $(WEB_BUILD) -j $(JOBS) 2>&1 | \
	  grep -v "removelist contained a non-existing function"'
	@$(BUILD)/tools/talpa-web --runtime $(WEB_BUILD)/runtime demo $(WEB_BUILD)/demo

test: check-format tidy test-normal test-release test-windows test-asan fuzz test-web

# What a packager builds: Release with the compiler's defaults, warnings not
# errors, only the player (its warnings are still shown).
test-release: bootstrap
	@cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTALPA_TESTS=OFF \
	  -DTALPA_BENCH=OFF -DTALPA_TOOLS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(RELEASE_BUILD) -j $(JOBS) --target talpa
	@$(RELEASE_BUILD)/talpa --version

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DTALPA_SANITIZE=ON -DTALPA_FUZZ=ON -DTALPA_BENCH=OFF -DTALPA_WERROR=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --output-on-failure -j $(JOBS)

# talpa.exe under Wine beside this build (tests/windows), where mingw-w64 and
# Wine are installed.
test-windows: build
	@scripts/bootstrap windows || true
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then \
	  $(MAKE) windows JOBS=$(JOBS) && cd $(BUILD) && \
	  TALPA_WINDOWS_BUILD=$(CURDIR)/$(WINDOWS_BUILD) ctest --output-on-failure -L '^windows$$'; \
	else \
	  echo "test-windows: skipped: mingw-w64 or wine is not installed (scripts/bootstrap windows installs them)"; \
	fi

# talpa.exe and the tools for 64-bit Windows (mingw-w64), and the zip.
windows:
	@scripts/bootstrap windows
	@deps=$$(JOBS=$(JOBS) scripts/build-windows-deps) && \
	  cmake -S . -B $(WINDOWS_BUILD) --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTALPA_WINDOWS_DEPS=$$deps -DTALPA_WERROR=ON >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cmake --build $(WINDOWS_BUILD) --target windows_zip

# Each fuzzer runs briefly on a copy of its committed seed corpus.
fuzz: test-asan
	@scripts/run-fuzzers $(ASAN_BUILD) $(FUZZ_SECONDS)

# The browser player end to end in headless Chromium, where this machine has
# emscripten and chromium (scripts/bootstrap installs both).
test-web: build
	@scripts/bootstrap web || true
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

# Fails, naming file and line, where a tracked source is not formatted.
check-format: bootstrap
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
	@echo "format: every tracked source is formatted"

# clang-tidy with the checks of .clang-tidy over the project's own sources,
# using the normal build's compile_commands.json.
tidy: build
	@scripts/run-clang-tidy $(BUILD) $(JOBS)

# Rewrites tests/golden/*.png from the current player; review them with
# `git diff --stat tests/golden` and an image viewer before committing.
golden: build
	cd $(BUILD) && TALPA_UPDATE_GOLDEN=1 ctest -R '^golden\.' -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RUN_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)
