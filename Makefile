# Sheenframe's entry points. Every target first makes sure the Debian
# packages it needs are there (scripts/install-deps does nothing when they
# are), then configures its own build directory with CMake and Ninja.
#
#   make demo    build the program and the server only, then render the gallery and
#                every example form into out/ and say how to start the designer
#   make test    plain and AddressSanitizer+UBSan builds, every test of both,
#                and the native Windows builds' tests under Wine
#   make windows sheenframe.dll for 32-bit and 64-bit Windows (mingw-w64)
#   make lint    clang-format check of every C++ file and clang-tidy (.clang-tidy)
#   make build   the plain build only (build/)
#   make bench   Release build with the benchmarks, run against their baselines
#   make fuzz    clang build of the three libFuzzer targets (build-fuzz/)
#   make install the plain build installed into PREFIX (default /usr/local)
#   make clean   remove the build directories and out/

SHELL := /bin/bash
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Warnings are errors in every build: the tree is kept at zero warnings.
CONFIGURE = cmake -S . -G Ninja -Wno-dev -DSHEENFRAME_WERROR=ON $(CMAKE_FLAGS)
CTEST = ctest --output-on-failure -j$(JOBS)

export ASAN_OPTIONS := detect_leaks=1
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1

# The gallery comes from the program itself (sheenframe gallery); every
# other form in examples/ is rendered as a user would render it.
DEMO_FORMS := $(filter-out examples/gallery.json,$(sort $(wildcard examples/*.json)))
DEMO_PICTURES := out/gallery.png $(patsubst examples/%.json,out/%.png,$(DEMO_FORMS)) out/primitives.png

PREFIX ?= /usr/local

# Each benchmark runs five times, the repetitions of all of them shuffled
# together, and the ratio table takes the median time of each, ours and
# the baselines' alike, so that a moment of a busy machine does not decide
# a target.
BENCH_FLAGS ?= --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true

# The native builds: one folder per architecture, each cross-compiled with
# its toolchain file.
WINDOWS_BUILDS := build-win32 build-win64
define windows_build
	$(CONFIGURE) -B $(1) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/$(2) \
	  -DSHEEN_LINUX_BUILD=$(CURDIR)/build
	cmake --build $(1) -j $(JOBS)
endef

.PHONY: build deps test lint demo bench fuzz install clean help windows

# The plain build: make build and make test build all of it, make demo only
# what it shows (the program, the server and what they link), so that the
# first picture does not wait for the tests to compile.
CONFIGURE_PLAIN = $(CONFIGURE) -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSHEENFRAME_SANITIZE=OFF -DSHEENFRAME_BENCH=OFF -DSHEENFRAME_FUZZ=OFF
DEMO_TARGETS := sheenframe sheen_server

build: deps
	$(CONFIGURE_PLAIN)
	cmake --build build -j $(JOBS)

deps:
	@scripts/install-deps

test: build windows
	$(CTEST) --test-dir build
	$(CONFIGURE) -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHEENFRAME_SANITIZE=ON -DSHEENFRAME_BENCH=OFF -DSHEENFRAME_FUZZ=OFF
	cmake --build build-asan -j $(JOBS)
	$(CTEST) --test-dir build-asan
	scripts/run-native-tests $(WINDOWS_BUILDS) -- -j$(JOBS)

# sheenframe.dll (and the native tests) for each architecture; the tests
# that compare with our own platform read build/ (make test builds it).
windows:
	@scripts/install-deps --windows
	$(call windows_build,build-win32,cmake/toolchain-mingw-i686.cmake)
	$(call windows_build,build-win64,cmake/toolchain-mingw-x86_64.cmake)
	@echo "windows: $(CURDIR)/build-win32/bin/sheenframe.dll (32-bit) and $(CURDIR)/build-win64/bin/sheenframe.dll (64-bit)"

lint:
	@scripts/install-deps --lint
	JOBS=$(JOBS) scripts/lint

demo: deps
	$(CONFIGURE_PLAIN)
	cmake --build build -j $(JOBS) --target $(DEMO_TARGETS)
	@mkdir -p out
	@build/bin/sheenframe gallery -o out/gallery.png > /dev/null
	@set -e; for form in $(DEMO_FORMS); do \
	  build/bin/sheenframe render "$$form" -o "out/$$(basename "$$form" .json).png" > /dev/null; \
	done
	@build/bin/sheenframe primitives -o out/primitives.png > /dev/null
	@echo "demo: the pictures are"
	@for picture in $(DEMO_PICTURES); do echo "  $(CURDIR)/$$picture"; done
	@echo "demo: to edit the gallery in the designer, start it and open the address it prints (Ctrl-C stops it):"
	@echo "  build/bin/sheenframe design examples/gallery.json"

bench:
	@scripts/install-deps --bench
	$(CONFIGURE) -B build-bench -DCMAKE_BUILD_TYPE=Release \
	  -DSHEENFRAME_SANITIZE=OFF -DSHEENFRAME_BENCH=ON -DSHEENFRAME_FUZZ=OFF
	cmake --build build-bench -j $(JOBS) --target sheen_bench
	build-bench/bin/sheen_bench $(BENCH_FLAGS)

fuzz:
	@scripts/install-deps --fuzz
	CC=clang CXX=clang++ $(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSHEENFRAME_SANITIZE=OFF -DSHEENFRAME_BENCH=OFF -DSHEENFRAME_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target picture_fuzz form_fuzz property_fuzz
	@echo "fuzz: run each with build-fuzz/bin/TARGET_fuzz -max_total_time=60 -rss_limit_mb=2048 fuzz/corpus/TARGET"
	@echo "      (TARGET: picture, form, property; give a scratch folder first to keep what it finds)"

install: build
	cmake --install build --prefix "$(PREFIX)"

clean:
	rm -rf build build-asan build-bench build-fuzz build-lint $(WINDOWS_BUILDS) out

help:
	@sed -n '5,12s/^# \{0,1\}//p' Makefile
