import type { AsyncComponentLoader } from 'vue'
import type { RouteLocation, RouteRecordRaw } from 'vue-router'

/**
 * Every address of the interface: the screen it shows, its layout and the
 * flags the navigation guard reads, and the other spellings that lead to it.
 * Paths match without regard to letter case and with or without a trailing
 * slash (the router's defaults). Redirect targets are written as objects so
 * that the incoming hash survives, and the incoming query too unless the
 * target names its own.
 */

declare module 'vue-router' {
  interface RouteMeta {
    /** "auth" shows the screen on a bare page; "MainLayout" inside the application frame */
    layout?: 'MainLayout' | 'auth'
    /** false opens the screen without a session; true or absent follows the guard's name list */
    requiresAuth?: boolean
    /** the expense form a screen opens to record a payment; loaded the first time it is shown */
    expenseEntry?: AsyncComponentLoader
  }
}

type ScreenLoader = () => Promise<unknown>

/**
 * One lazy import per screen, each loaded the first time a route showing it
 * is entered. Each screen lives in its feature's folder.
 */
export const screens = {
  AboutView: () => import('@/support/AboutView.vue'),
  BusinessSetup1View: () => import('@/onboarding/BusinessSetup1View.vue'),
  BusniessSetupView: () => import('@/onboarding/BusniessSetupView.vue'),
  CompleteReviewView: () => import('@/onboarding/CompleteReviewView.vue'),
  CompleteSetupView: () => import('@/onboarding/CompleteSetupView.vue'),
  CustomerView: () => import('@/customers/CustomerView.vue'),
  DashboardView: () => import('@/insights/DashboardView.vue'),
  ExpensesView: () => import('@/expenses/ExpensesView.vue'),
  InformationView: () => import('@/support/InformationView.vue'),
  InventryView: () => import('@/inventory/InventryView.vue'),
  LoginView: () => import('@/session/LoginView.vue'),
  MainStoreSetupView: () => import('@/onboarding/MainStoreSetupView.vue'),
  NotificationsView: () => import('@/support/NotificationsView.vue'),
  PosSaleView: () => import('@/pos/PosSaleView.vue'),
  PreferencesView: () => import('@/onboarding/PreferencesView.vue'),
  ProfilecustomerView: () => import('@/customers/ProfilecustomerView.vue'),
  PurchaseView: () => import('@/purchasing/PurchaseView.vue'),
  RegisterView: () => import('@/onboarding/RegisterView.vue'),
  ReorderDetailView: () => import('@/inventory/ReorderDetailView.vue'),
  ReorderView: () => import('@/inventory/ReorderView.vue'),
  ReportsView: () => import('@/insights/ReportsView.vue'),
  SalesView: () => import('@/pos/SalesView.vue'),
  SettingsView: () => import('@/admin/SettingsView.vue'),
  StockTransferView: () => import('@/inventory/StockTransferView.vue'),
  SupplierpayableView: () => import('@/purchasing/SupplierpayableView.vue'),
  SupportView: () => import('@/support/SupportView.vue'),
  WelcomeView: () => import('@/session/WelcomeView.vue'),
} satisfies Record<string, ScreenLoader>

const main = { layout: 'MainLayout' } as const
const auth = { layout: 'auth' } as const

function settingsTab(path: string, tab: string): RouteRecordRaw {
  return { path, redirect: { path: '/settings', query: { tab } } }
}

/** The khata pages became a tab of the customer screen; an incoming `tab` wins over the default. */
function khataRedirect(to: RouteLocation) {
  return { path: '/customer', query: { tab: 'customers', ...to.query } }
}

export const routes: RouteRecordRaw[] = [
  { path: '/products', name: 'Products', component: screens.InventryView, meta: main },
  { path: '/inventory/products', name: 'InventoryProducts', component: screens.InventryView, meta: main },
  { path: '/settings', name: 'Settings', component: screens.SettingsView, meta: main },
  settingsTab('/settings/branches', 'branches'),
  settingsTab('/profile', 'profile'),
  settingsTab('/settings/profile', 'profile'),
  settingsTab('/settings/account-security', 'account-security'),
  settingsTab('/settings/users', 'users'),
  settingsTab('/settings/roles', 'roles'),
  settingsTab('/settings/receipts', 'receipts'),
  settingsTab('/settings/security', 'security'),
  settingsTab('/settings/offline-sync', 'sync'),
  {
    path: '/transfers',
    alias: ['/stock-transfers', '/inventory/transfers', '/stocktransfers'],
    name: 'StockTransfers',
    component: screens.StockTransferView,
    meta: { ...main, requiresAuth: true },
  },
  { path: '/welcome', name: 'Welcome', component: screens.WelcomeView, meta: { ...auth, requiresAuth: false } },
  { path: '/about', name: 'About', component: screens.AboutView, meta: main },
  { path: '/businesssetup1', name: 'BusinessSetup1', component: screens.BusinessSetup1View, meta: main },
  { path: '/mainstoresetup', name: 'MainStoreSetup', component: screens.MainStoreSetupView, meta: main },
  { path: '/busniesssetup', alias: '/branches', name: 'BusniessSetup', component: screens.BusniessSetupView, meta: main },
  { path: '/completereview', name: 'CompleteReview', component: screens.CompleteReviewView, meta: main },
  {
    path: '/notifications',
    name: 'Notifications',
    component: screens.NotificationsView,
    // A payment reminder is settled by recording it as an expense: the page gets the form from here, not from the expenses feature.
    meta: { ...main, expenseEntry: () => import('@/expenses/form/ExpenseFormDialog.vue') },
  },
  settingsTab('/employees', 'users'),
  { path: '/completesetup', name: 'CompleteSetup', component: screens.CompleteSetupView, meta: main },
  { path: '/customer', alias: '/customers', name: 'Customer', component: screens.CustomerView, meta: main },
  { path: '/', alias: '/dashboard', name: 'Dashboard', component: screens.DashboardView, meta: main },
  { path: '/expenses', name: 'Expenses', component: screens.ExpensesView, meta: main },
  { path: '/information', name: 'Information', component: screens.InformationView, meta: main },
  { path: '/inventry', alias: '/inventory', name: 'Inventry', component: screens.InventryView, meta: main },
  { path: '/khata', alias: '/khatas', redirect: khataRedirect },
  { path: '/login', name: 'Login', component: screens.LoginView, meta: auth },
  { path: '/POS', alias: '/pos', name: 'PosSale', component: screens.PosSaleView, meta: main },
  { path: '/preferences', name: 'Preferences', component: screens.PreferencesView, meta: main },
  { path: '/profilecustomer', name: 'Profilecustomer', component: screens.ProfilecustomerView, meta: main },
  { path: '/purchase', name: 'Purchase', component: screens.PurchaseView, meta: main },
  { path: '/register', name: 'Register', component: screens.RegisterView, meta: auth },
  { path: '/reorderdetail', name: 'ReorderDetail', component: screens.ReorderDetailView, meta: main },
  { path: '/reorder', name: 'Reorder', component: screens.ReorderView, meta: main },
  { path: '/reports', alias: '/report', name: 'Reports', component: screens.ReportsView, meta: main },
  { path: '/reports1', alias: '/analytics', redirect: { path: '/reports' } },
  { path: '/sales', name: 'Sales', component: screens.SalesView, meta: main },
  {
    path: '/supplierpayable',
    alias: ['/supplierpayables', '/supplier-payable', '/supplier-payables'],
    name: 'Supplierpayable',
    component: screens.SupplierpayableView,
    meta: main,
  },
  {
    path: '/supplier',
    alias: ['/supplier-invoices', '/supplierinvoices'],
    redirect: { path: '/supplierpayable', query: { tab: 'supplier-profile' } },
  },
  { path: '/suppliers', redirect: { path: '/supplierpayable', query: { tab: 'supplier-profile' } } },
  { path: '/supplierpayment', redirect: { path: '/supplierpayable', query: { tab: 'payments' } } },
  { path: '/support', name: 'Support', component: screens.SupportView, meta: { ...main, requiresAuth: true } },
  {
    path: '/activity',
    alias: ['/activities', '/operational-activity'],
    redirect: { path: '/notifications', query: { tab: 'activity' } },
  },
  // Any other address, /index.html (where the desktop shell opens the page) included.
  { path: '/:pathMatch(.*)*', redirect: { path: '/' } },
]
